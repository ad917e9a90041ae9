/*
 * A single routine welcomes the player and then waits for a first walk. The game stays in the
 * tutorial state with the blocker up until the welcome has been dealt with; then the hand is shown
 * and play begins. Walked is the condition that ends the lesson, after which the next block is
 * started and this one recorded.
 */
#include "game/tutorial/TutorialMoveBlock2.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/screens/AlertPopup.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

namespace {
// Through the farmer's own placing: a move it queued this frame would otherwise win.
void placeFarmer(engine::Vec3 at) {
  if (PlayerControl* farmer = GameManager::farmer.get()) farmer->PlaceAt(at.xy());
}
}  // namespace

void TutorialMoveBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

// The farmer starts at -13.5 and has to get above -12, a walk of 1.5 units. Height counts only
// while the hand is switched on, and without a hand or a farmer the answer stays false.
bool TutorialMoveBlock2::Walked() const {
  const engine::GameObject* hand = tutorialMoveHand.get();
  const PlayerControl* farmer = GameManager::farmer.get();
  return hand != nullptr && hand->activeSelf() && farmer != nullptr &&
         farmer->transform().position().y > kWalkedY;
}

engine::Routine TutorialMoveBlock2::Run() {
  using State = GameManager::gamestate;
  ShowOverlay(true);
  ShowBlocker(true, true);
  GameManager::SetState(State::Tutorial);
  co_await engine::wait::seconds(0.1f);
  placeFarmer({0, kStartY, 0});
  // Repeated after the wait, so that a state set by other code in the meantime does not last into
  // the welcome.
  GameManager::SetState(State::Tutorial);
  AlertPopup::CallAlert("Welcome, Farmer!",
                        "I am the previous owner of this farm. I hope you have a green thumb, "
                        "because this farm needs a lot to flourish again. Good luck!");
  co_await InfoNote(infoNoteReady, infoNoteShowed);
  AnalyticsManager::SendAnalytic("OkWelcome");
  co_await engine::wait::endOfFrame();
  // Has to come before the wait below, since Walked is false while the hand is off.
  if (engine::GameObject* hand = tutorialMoveHand.get()) hand->setActive(true);
  GameManager::SetState(State::Play);
  ShowBlocker(false, false);
  triggered = true;
  co_await engine::wait::until([this] { return Walked(); });
  AnalyticsManager::SendAnalytic("FirstMove");
  StartNext(nextBlock.get());
  RecordDone();
  if (engine::GameObject* hand = tutorialMoveHand.get()) hand->setActive(false);
}

ENGINE_REGISTER_COMPONENT(TutorialMoveBlock2, "TutorialMoveBlock2") {}

}  // namespace pondaro
