/*
 * Opens a popup once `hold` has grown from 0 to 1, and shows the progress in an image. HoldDown
 * starts the Count routine, which adds to it every frame until completion or HoldUp; HoldDownCount
 * instead adds one frame's share per call. Both use the same `hold`, so only one of them may count
 * at a time.
 */
#include "game/screens/ButtonHoldAction.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

void ButtonHoldAction::start() {
  hold = 0;
  holdCheck = false;
  // fillTime is the growth per second, not a duration: 0.1 fills in 10 seconds, 2 in half a
  // second. At 0 a hold would never complete.
  if (fillTime == 0) fillTime = 0.1f;
}

bool ButtonHoldAction::Waiting() const {
  if (!returnInTutorial) return false;
  const TutorialManager* tutorial = TutorialManager::main.get();
  // A missing tutorial manager counts as an unfinished tutorial, so holds stay blocked.
  return tutorial == nullptr || !tutorial->tutorialFinished;
}

void ButtonHoldAction::ShowFill(float threshold) {
  engine::Image* image = fill.get();
  if (image == nullptr) return;
  // Up to the threshold the image stays empty, so a short tap shows no progress.
  image->fillAmount = hold > threshold ? hold : 0;
  if (hold > threshold) {
    const float level = std::clamp(hold, 0.0f, 1.0f);
    image->color = engine::Color(level, level, level, level);
  }
}

void ButtonHoldAction::HoldDown() {
  if (Waiting()) return;
  hold = 0;
  holdCheck = true;
  // An earlier count is stopped first, or two routines would both add to `hold`.
  stopRoutine(counting_);
  counting_ = startRoutine(Count());
}

engine::Routine ButtonHoldAction::Count() {
  while (holdCheck) {
    hold += fillTime * engine::Time::deltaTime();
    ShowFill(0.1f);
    if (hold >= 1) {
      // Cleared before opening, so that the release that follows does not count as a second
      // completion.
      holdCheck = false;
      OpenPopup();
      break;
    }
    co_await engine::wait::endOfFrame();
  }
}

void ButtonHoldAction::HoldUp() {
  // Must be worked out before `hold` is reset below.
  const bool complete = hold >= 1 && holdCheck && holdAction;
  // A release always starts the next hold from nothing.
  hold = 0;
  if (engine::Image* image = fill.get()) image->fillAmount = 0;
  if (complete) OpenPopup();
  holdCheck = false;
}

void ButtonHoldAction::HoldDownCount() {
  // Once past 1, further calls do nothing until HoldUp or HoldDown resets `hold`.
  if (hold > 1 || counting_.running() || Waiting()) return;
  hold += fillTime * engine::Time::deltaTime();
  ShowFill(0.2f);
  if (hold >= 1) OpenPopup();
}

void ButtonHoldAction::OpenPopup() {
  if (engine::Image* image = fill.get()) image->fillAmount = 0;
  PopupClass* target = popup.get();
  if (target != nullptr && !target->IsOpen()) target->OnMenu();
}

ENGINE_REGISTER_COMPONENT(ButtonHoldAction, "ButtonHoldAction") {
  b.op("HoldDown", &ButtonHoldAction::HoldDown);
  b.op("HoldUp", &ButtonHoldAction::HoldUp);
  b.op("HoldDownCount", &ButtonHoldAction::HoldDownCount);
  b.op("OpenPopup", &ButtonHoldAction::OpenPopup);
}

}  // namespace pondaro
