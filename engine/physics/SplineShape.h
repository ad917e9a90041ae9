#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

// A shape whose outline is an editable list of spline points (fence lines, outlines that grow
// around a selection). Its collider runs along the points: thin edges, or with a `thickness` a
// solid strip of that width, so that a fence stops a round body without a gap at its joints.
// `closed` joins the last point back to the first. Every change bumps `revision()`, so that a
// drawing of the same spline can tell when to rebuild its mesh.
class SplineShape : public Shape {
 public:
  template <class V>
  void fields(V& v) {
    Shape::fields(v);
    v("points", points_);
    v("closed", closed_);
    v("thickness", thickness_);
  }

  int pointCount() const { return static_cast<int>(points_.size()); }
  // Point `index`; (0, 0) past the end.
  Vec2 position(int index) const;
  // Out-of-range indices are ignored.
  void setPosition(int index, Vec2 p);
  // Inserts before `index` (clamped to the list).
  void insertPoint(int index, Vec2 p);
  void removePoint(int index);
  void clear();
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

  bool closed() const { return closed_; }
  void setClosed(bool closed);
  float thickness() const { return thickness_; }
  void setThickness(float thickness);

  uint64_t revision() const { return revision_; }

  void build(const ShapeFrame& frame, ShapeGeometry& out) const override;

 private:
  void changed();
  void addSpan(const ShapeFrame& frame, Vec2 a, Vec2 b, ShapeGeometry& out) const;

  std::vector<Vec2> points_{{0, 0}, {1, 0}};
  bool closed_ = false;
  float thickness_ = 0;
  uint64_t revision_ = 1;
};

}  // namespace engine
