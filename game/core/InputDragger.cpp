/*
 * Measures a press and drag from pointer events. The press handlers switch Holding, from which
 * update derives the held time each frame, while the drag handlers keep the distance and direction
 * independently of it.
 */
#include "game/core/InputDragger.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace pondaro {

engine::Vec2 InputDragger::DirectionOf(engine::Vec2 distance) {
  float angle = std::atan2(distance.y, distance.x) * engine::mathf::Rad2Deg;
  // atan2 gives -180 to 180 degrees, while the tests below expect 0 to 360: straight down is -90
  // and becomes 270.
  if (angle < 0) angle += 360;
  // Tested in this order, so that on a shared boundary the later direction wins.
  engine::Vec2 direction = engine::Vec2::right();
  // Right spans the wrap at 360, hence the "or". An angle of exactly 45 also passes the next test
  // and ends as up.
  if (angle >= 315 || angle <= 45) direction = engine::Vec2::right();
  if (angle >= 45 && angle <= 135) direction = engine::Vec2::up();
  if (angle >= 135 && angle <= 225) direction = engine::Vec2::left();
  if (angle >= 225 && angle <= 315) direction = engine::Vec2::down();
  return direction;
}

void InputDragger::onPointerDown(const engine::PointerEventData&) {
  Holding = true;
  pressTime_ = engine::Time::time();
}

void InputDragger::onPointerUp(const engine::PointerEventData&) { Holding = false; }

void InputDragger::onBeginDrag(const engine::PointerEventData& e) { dragStart_ = e.position; }

void InputDragger::onDrag(const engine::PointerEventData& e) {
  // Measured from where the drag began, not from the previous event.
  DragginDistance = e.position - dragStart_;
  DragginDirection = DirectionOf(DragginDistance);
}

void InputDragger::onEndDrag(const engine::PointerEventData&) {
  DragginDistance = engine::Vec2::zero();
  // Zero marks that no drag is running; DirectionOf itself never returns it.
  DragginDirection = engine::Vec2::zero();
}

void InputDragger::update() {
  HoldingTime = Holding ? engine::Time::time() - pressTime_ : 0;
  if (!Holding) return;
  engine::log::info(engine::text::format("Time {0}, Distance {1}, Direction {2}", HoldingTime,
                                         DragginDistance, DragginDirection));
}

ENGINE_REGISTER_COMPONENT(InputDragger, "InputDragger") {}

}  // namespace pondaro
