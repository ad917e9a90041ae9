#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/Bounds.h"

namespace engine {

// One convex primitive the physics engine can simulate.
struct ShapePiece {
  enum class Kind : uint8_t { Circle, Polygon, Segment };
  static constexpr int kMaxVertices = 8;

  Kind kind = Kind::Circle;
  int count = 0;  // 1 for a circle (its centre), 2 for a segment, 3 to 8 for a polygon
  std::array<Vec2, kMaxVertices> points{};
  float radius = 0;  // circles only
};

// The geometry of a shape as convex pieces, in the space it was built in. Degenerate input
// (non-finite numbers, zero size, collinear or welded points) yields no piece rather than a shape
// the simulation cannot handle.
class ShapeGeometry {
 public:
  static constexpr float kWeldDistance = 0.005f;
  static constexpr float kMinArea = 1e-5f;
  static constexpr float kMinRadius = 1e-4f;

  void clear() { pieces_.clear(); }
  void addCircle(Vec2 center, float radius);
  // A simple polygon in either winding; concave ones are split into triangles, convex ones with
  // more than eight corners into fans. A self-intersecting outline falls back to its convex hull.
  void addPolygon(std::vector<Vec2> points);
  void addSegment(Vec2 a, Vec2 b);

  const std::vector<ShapePiece>& pieces() const { return pieces_; }
  bool empty() const { return pieces_.empty(); }
  // Exact bounds of every piece; zero extents at the origin when empty.
  Bounds bounds() const;
  // Area of the circles and polygons (segments have none).
  float area() const;

 private:
  void addConvex(std::span<const Vec2> ccw);
  void addFan(const std::vector<Vec2>& ccwConvex);
  bool addTriangulated(const std::vector<Vec2>& ccw);

  std::vector<ShapePiece> pieces_;
};

}  // namespace engine
