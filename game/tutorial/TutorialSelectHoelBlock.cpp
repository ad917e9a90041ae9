/*
 * Follows the planting through the player's seed stock, not through the plots. Run holds the
 * tutorial state until the tool is chosen, opens play and then waits for Seeds to fall, first
 * below its starting value and then to zero.
 */
#include "game/tutorial/TutorialSelectHoelBlock.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/persistence/UserManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

void TutorialSelectHoelBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  FindSeedStore();
  startRoutine(Run());
}

int TutorialSelectHoelBlock::Seeds() const {
  UserManager* user = UserManager::main.get();
  const UserManager::Item* seeds =
      user != nullptr && initSeeds ? user->GetItem(initSeeds.get()) : nullptr;
  // No user, no seed item and no entry for it all count as zero, which satisfies both waits in
  // Run.
  return seeds != nullptr ? seeds->Amount() : 0;
}

engine::Routine TutorialSelectHoelBlock::Run() {
  using State = GameManager::gamestate;
  GameManager::SetState(State::Tutorial);
  co_await engine::wait::seconds(0.5f);
  PointAtToolSelector(0);
  const ToolClass* plow = tool.get();
  co_await engine::wait::until([plow] {
    // Checked again and again, so that other code changing the state cannot open play before the
    // tool is chosen.
    if (GameManager::state != State::Tutorial) GameManager::SetState(State::Tutorial);
    return CurrentTool() == plow;
  });
  AnalyticsManager::SendAnalytic("SelectPlow_16");
  Guide(LessonWorld::FarmObject());
  GameManager::SetState(State::Play);
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  const int before = Seeds();
  // Two seeds spent at once (a seed bag) are no first seed; the lesson still ends at none.
  co_await engine::wait::until([this, before] { return Seeds() < before || Seeds() <= 0; });
  // Starting from 3 seeds, a drop to 2 sends the event and a drop straight to 1 does not.
  if (Seeds() == before - 1) AnalyticsManager::SendAnalytic("FirstSeed_17");
  co_await engine::wait::until([this] { return Seeds() <= 0; });
  AnalyticsManager::SendAnalytic("LastSeed_18");
  LessonWorld::FarmerIdle();
  // Set before the next block starts, so that a state chosen by that block is not overwritten.
  GameManager::SetState(State::Tutorial);
  Unguide();
  StartNext(nextBlock.get());
  RecordDone();
}

ENGINE_REGISTER_COMPONENT(TutorialSelectHoelBlock, "TutorialSelectHoelBlock") {}

}  // namespace pondaro
