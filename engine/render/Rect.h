/*
 * Gives the renderer a float rectangle stored as a minimum corner and a size, with overlap and
 * clipping tests. The maximum edges are computed on each call, so changing x or y moves the whole
 * rectangle and leaves its size alone.
 */
#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  // The corners are not reordered: a max below min gives a negative size, for which contains() is
  // false.
  static constexpr Rect fromMinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }

  // Minimum edges inclusive, maximum edges exclusive.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool overlaps(const Rect& o) const {
    return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
  }
  // The common part; empty (zero size) when they do not overlap.
  Rect intersection(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Touching edges count as empty too, and a gap would otherwise give a negative size: x 0..2
    // against 5..6 has x0 = 5 and x1 = 2.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.min() == b.min() && a.size() == b.size();
  }
};

}  // namespace engine
