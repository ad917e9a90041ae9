/*
 * Places a highlight frame at the pointing hand and swaps it with a full background. Enabling the
 * object shows the frame at its starting place with a provisional size; callers then move it with
 * UpdatePosition and size it with SetBackgroundSize. Disabling shrinks the frame and brings the
 * full background back.
 */
#include "game/tutorial/HandMaskUI.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace pondaro {

void HandMaskUI::awake() {
  // The starting place comes from specificRect, else from the first child; with neither it keeps
  // its default.
  if (engine::RectTransform* reference = specificRect.get()) {
    orignalPosition = reference->transform().position();
  } else if (!transform().children().empty()) {
    orignalPosition = transform().children().front()->position();
  }
  SetFrameSize(FirstSize());
}

// A 200 by 100 reference gives 250 by 125, or the size times sizeMultiplier when onSpecificScale
// is set. Without a reference the base is 350 by 350.
engine::Vec2 HandMaskUI::FirstSize() const {
  if (const engine::RectTransform* reference = specificRect.get()) {
    return reference->size() * (onSpecificScale ? sizeMultiplier : 1.25f);
  }
  return engine::Vec2{350, 350} * sizeMultiplier;
}

// Resets place and size on every enabling, so a size set before the object is enabled is lost.
void HandMaskUI::onEnable() {
  SetFrameSize(FirstSize());
  ToggleBackground(true);
  if (engine::RectTransform* frame = blackBackground.get()) {
    frame->transform().setPosition(orignalPosition);
  }
  // Until the block sets the size of what it highlights.
  SetFrameSize({kShownFrameSize, kShownFrameSize});
}

void HandMaskUI::onDisable() {
  SetFrameSize({0, 0});
  ToggleBackground(false);
}

void HandMaskUI::UpdatePosition(engine::Vec3 newPos) {
  // Elements shown for the first time are laid out first, so that the layout keeps the place
  // given here instead of its authored one.
  if (engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>())
    canvas->layout();
  transform().setPosition(newPos);
  if (engine::RectTransform* frame = blackBackground.get()) {
    frame->transform().setPosition(transform().position());
  }
}

void HandMaskUI::SetBackgroundSize(int width, int height) {
  SetFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

void HandMaskUI::SetFrameSize(engine::Vec2 size) {
  if (engine::RectTransform* frame = blackBackground.get()) frame->setSize(size);
}

// Switches the frame alone; ToggleBackground also flips the full background and keeps the two
// opposite.
void HandMaskUI::EnableBackGround(bool state) {
  if (engine::RectTransform* frame = blackBackground.get()) frame->gameObject().setActive(state);
}

void HandMaskUI::ToggleBackground(bool value) {
  EnableBackGround(value);
  if (engine::RectTransform* full = fullBackground.get()) full->gameObject().setActive(!value);
}

ENGINE_REGISTER_COMPONENT(HandMaskUI, "HandMaskUI") {}

}  // namespace pondaro
