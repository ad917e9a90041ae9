/*
 * Resizes outlines by recomputing their corners from the stored ogSpline. With updateSpline set,
 * enabling captures that outline and Rebuild does nothing; otherwise SetSize moves every listed
 * shape and its line.
 */
#include "game/farm/ShapeController.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace pondaro {

void ShapeController::onEnable() {
  if (!updateSpline || shapes.empty()) return;
  sizeX = 1;
  sizeY = 1;
  grid = 1;
  if (engine::SplineShape* first = shapes.front().get()) ogSpline = first->points();
}

void ShapeController::SetSize(float newSize_x, float newSize_y) {
  sizeX = newSize_x;
  sizeY = newSize_y;
  Rebuild();
}

void ShapeController::Rebuild() {
  if (updateSpline) return;
  for (const auto& entry : shapes) {
    engine::SplineShape* shape = entry.get();
    if (shape == nullptr) continue;
    std::vector<engine::Vec2> moved = shape->points();
    for (size_t i = 0; i < moved.size() && i < ogSpline.size(); ++i) {
      const engine::Vec2 o = ogSpline[i];
      // Starting from ogSpline keeps repeated calls from adding up. With grid 1 and both sizes
      // 0.5, (2, -3) becomes (2.5, -3.5); a coordinate of exactly 0 is pushed to the negative
      // side. Points beyond the stored outline stay put.
      moved[i] = {o.x * grid + (o.x > 0 ? sizeX : -sizeX), o.y * grid + (o.y > 0 ? sizeY : -sizeY)};
    }
    shape->setPoints(std::move(moved));
    Redraw(*shape);
  }
}

void ShapeController::Redraw(engine::SplineShape& shape) {
  if (auto* line = shape.getComponent<engine::LineRenderer>()) {
    line->points = shape.points();
    line->loop = shape.closed();
  }
}

ENGINE_REGISTER_COMPONENT(ShapeController, "ShapeController") {
  // One number sets both axes; an argument of another type is ignored.
  b.op("SetSize", [](engine::Component& c, const engine::CallArg& arg) {
    if (const float* s = std::get_if<float>(&arg)) static_cast<ShapeController&>(c).SetSize(*s, *s);
  });
}

}  // namespace pondaro
