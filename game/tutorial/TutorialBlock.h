#pragma once

#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

class PopupClass;
class ToolClass;
class StoreDisplay;
class StoreControl;

// One lesson of the tutorial. The manager starts it; a concrete block runs its steps, starts the
// block that follows it and records itself as done. The steps that several lessons share live
// here.
class TutorialBlock : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

  virtual void OnTrigger();
  virtual void OnFinish() {}
  // "object name (class name)".
  std::string ToString() const;

 protected:
  static TutorialCanvas* Overlay();
  static void ShowOverlay(bool shown);
  // The overlay's blocker or, with `full`, its full-screen one.
  static void ShowBlocker(bool full, bool shown);
  // Shows the overlay and points the Down hand at the tool selector's icon, raised by `raise`,
  // framing it 200 × 200.
  static void PointAtToolSelector(float raise);
  // Waits until `tool` is in hand. When the tool popup is open first (the game is in `Menu`), the
  // hand moves to the popup's button of that tool; `whenOpen` points there even if the tool is in
  // hand already.
  engine::Routine ToolChoice(const ToolClass* tool, bool whenOpen = false);
  // Where the tool popup's button of `tool` is (the world origin when none carries it).
  static engine::Vec3 ToolButtonPosition(const ToolClass* tool);
  static const ToolClass* CurrentTool();
  // Points the tapping hand at the view's (0.55, 0.3) a second after the alert opened; when the
  // player presses while the alert is fully shown, closes the alert and hides the hand. `ready`
  // and `shown` are the block's own marks.
  engine::Routine InfoNote(bool& ready, bool& shown);
  static bool AlertFullyShown();
  // Waits until `popup` starts to open, hides the hand and waits until it is fully shown.
  static engine::Routine PopupWait(engine::GameObject* popup);
  static float Opacity(const engine::GameObject* popup);
  // The object of the popup called `name` (a registered menu, else a search), or null.
  static engine::GameObject* MenuObject(const char* name);
  // Points the Down hand at `popup`'s accept button, framing it 400 × 200; the button, or null.
  static engine::Button* PointAtAccept(const PopupClass* popup);
  // Waits until the popup `name` is fully shown; 1.5 s later the tapping hand points at the
  // view's `handAt` and the blocker makes way; then waits until the popup is hidden.
  static engine::Routine RewardShownAndClosed(const char* name, engine::Vec2 handAt);
  // Every later press on the seed selector sends `event`, for the rest of the run.
  static void TapListener(const std::string& event);
  // The seed selector's object, or null.
  static engine::GameObject* SeedSelectorObject();
  // The seed store's popup, "SeedStore", or null.
  static engine::GameObject* SeedsPopup();
  // Closes the seed store after the lesson's purchase, hides the hand and lets the player act.
  static void CloseSeedStore();
  // The store on the seed store's popup, or null.
  static StoreControl* SeedStoreControl();
  // The store display on `popup` or below it, or null.
  static StoreDisplay* StoreDisplayOf(engine::GameObject* popup);
  // The first tile of `popup`'s store list, or null for an empty list.
  static engine::GameObject* FirstStoreTile(engine::GameObject* popup);
  // Points the tapping hand at the first tile of `popup`'s store list, framing it 150 × 150;
  // the tile's button, or null for an empty list.
  static engine::Button* PointAtFirstOffer(engine::GameObject* popup);
  // Points the `type` hand at `target`, framing it `size` × `size`.
  static void PointAt(TutorialCanvas::HandType type, const engine::GameObject* target, int size);
  // Points the farmer's compass at `target`; a missing target (an empty list's first) unguides.
  static void Guide(engine::GameObject* target);
  static void Unguide();
  // Guides from one carrot lying about to the next until each is on the farmer's pile or gone,
  // or the pile is full: a full pile goes to the bin as it is and the carrots it has no room for
  // stay on the field. `firstEvent` is sent when the first carrot is piled.
  static engine::Routine PickUpCarrots(std::string firstEvent);
  static void StartNext(TutorialBlock* next);
  void RecordDone();
};

}  // namespace pondaro
