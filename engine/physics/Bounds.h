#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle in world units: centre and half size.
struct Bounds {
  Vec2 center;
  Vec2 extents;

  static Bounds fromMinMax(Vec2 min, Vec2 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vec2 min() const { return center - extents; }
  Vec2 max() const { return center + extents; }
  Vec2 size() const { return extents * 2.0f; }

  bool contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
           p.y >= center.y - extents.y && p.y <= center.y + extents.y;
  }
  // Rectangles that share only an edge intersect.
  bool intersects(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y;
  }
  Bounds merged(const Bounds& o) const {
    return fromMinMax(Vec2::min(min(), o.min()), Vec2::max(max(), o.max()));
  }
};

}  // namespace engine
