/*
 * Shows one pointing hand at a time and places, sizes or hides it. SetHand picks the current hand,
 * which DisableHand and ResizeHand then act on.
 */
#include "game/tutorial/TutorialCanvas.h"

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/tutorial/HandMaskUI.h"

namespace pondaro {

void TutorialCanvas::SetHand(HandType type, engine::Vec3 pos) {
  DisableHand();
  const size_t index = type == HandType::Down ? 1 : 0;
  // A list without this hand leaves no current hand, so later sizing does nothing.
  currentHand = index < hands.size() ? hands[index] : nullptr;
  HandMaskUI* hand = currentHand.get();
  if (hand == nullptr) return;
  hand->gameObject().setActive(true);
  hand->UpdatePosition(pos);
}

void TutorialCanvas::DisableHand() {
  if (HandMaskUI* hand = currentHand.get()) hand->gameObject().setActive(false);
}

void TutorialCanvas::ResizeHand(int width, int height) {
  if (HandMaskUI* hand = currentHand.get()) hand->SetBackgroundSize(width, height);
}

// On a 1000 × 500 screen, (0.55, 0.3) becomes (550, 150).
engine::Vec3 TutorialCanvas::ViewToOverlay(engine::Vec2 viewport) {
  return {viewport.x * static_cast<float>(engine::Screen::width()),
          viewport.y * static_cast<float>(engine::Screen::height()), 0};
}

ENGINE_REGISTER_COMPONENT(TutorialCanvas, "TutorialCanvas") {}

}  // namespace pondaro
