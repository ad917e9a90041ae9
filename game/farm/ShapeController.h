#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/SplineShape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// An outline that grows around something: every corner of its shapes is pushed outward by a
// size along both axes, from a captured starting outline. A line drawing on a shape's object
// follows the shape's points.
class ShapeController : public engine::Component {
 public:
  float grid = 1;
  float sizeY = 0;
  float sizeX = 0;
  std::vector<engine::Ref<engine::SplineShape>> shapes;
  int pointCount = 0;
  // Capture mode: the first shape's points become the starting outline when enabled.
  bool updateSpline = false;
  std::vector<engine::Vec2> ogSpline;
  engine::Vec2 point;

  template <class V>
  void fields(V& v) {
    v("grid", grid);
    v("sizeY", sizeY);
    v("sizeX", sizeX);
    v("shapes", shapes);
    v("pointCount", pointCount);
    v("updateSpline", updateSpline);
    v("ogSpline", ogSpline);
    v("point", point);
  }

  void SetSize(float newSize_x, float newSize_y);
  // Copies a shape's points into the line drawing on its object, when there is one.
  static void Redraw(engine::SplineShape& shape);

 protected:
  void onEnable() override;

 private:
  void Rebuild();
};

}  // namespace pondaro
