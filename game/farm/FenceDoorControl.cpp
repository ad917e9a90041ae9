/*
 * Swings a fence line to its opposite side on a farmer's push and restores it after a delay. Open
 * changes only the drawn points and leaves the post's fencePos alone, which is why CloseDoor can
 * restore the line with SetFence.
 */
#include "game/farm/FenceDoorControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioPlayer.h"
#include "game/farm/ShapeController.h"

namespace pondaro {

namespace {
void PlayDoor() {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("WoodDoor");
}
}  // namespace

void FenceDoorControl::awake() {
  if (!thisFence) thisFence = gameObject().getComponentInParent<FenceControl>();
}

void FenceDoorControl::onCollisionEnter(const engine::Contact& contact) {
  if (contact.otherObject == nullptr || !contact.otherObject->compareTag("Farmer")) return;
  Open();
}

void FenceDoorControl::Open() {
  // Drops the pending close, so each push restarts the full delay.
  cancelInvoke("CloseDoor");
  PlayDoor();
  FenceControl* post = thisFence.get();
  engine::SplineShape* line = post ? post->fenceShape.get() : nullptr;
  if (line != nullptr) {
    // Point 1 is the line's free end; negating it mirrors the line through the post, so (2, 0.5)
    // becomes (-2, -0.5).
    const engine::Vec2 end = line->position(1);
    line->setPoints({engine::Vec2::zero(), engine::Vec2{-end.x, -end.y}});
    ShapeController::Redraw(*line);
  }
  invoke("CloseDoor", kCloseDelay);
}

void FenceDoorControl::CloseDoor() {
  PlayDoor();
  if (FenceControl* post = thisFence.get()) post->SetFence();
}

ENGINE_REGISTER_COMPONENT(FenceDoorControl, "FenceDoorControl") {
  b.op("Open", &FenceDoorControl::Open);
  b.op("CloseDoor", &FenceDoorControl::CloseDoor);
}

}  // namespace pondaro
