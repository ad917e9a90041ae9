// Shape outlines turned into pieces the simulation can take.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ShapeGeometry.h"

namespace physics_test {
namespace {

using engine::ShapeGeometry;
using engine::ShapePiece;
using engine::Vec2;

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn, zero when the
// three lie on a line. For (0, 0), (1, 0), (1, 1) it is 1 * 1 - 0 * 1 = 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Every polygon piece: 3 to 8 corners, counter-clockwise and convex, corners apart.
void expectSimulatable(const ShapeGeometry& g) {
  for (const ShapePiece& p : g.pieces()) {
    if (p.kind != ShapePiece::Kind::Polygon) continue;
    ASSERT_GE(p.count, 3);
    ASSERT_LE(p.count, ShapePiece::kMaxVertices);
    // The indices wrap, so the seam is checked too: with 4 corners, i = 3 looks at points 3, 0 and
    // 1.
    for (int i = 0; i < p.count; ++i) {
      const Vec2 a = p.points[static_cast<size_t>(i)];
      const Vec2 b = p.points[static_cast<size_t>((i + 1) % p.count)];
      const Vec2 c = p.points[static_cast<size_t>((i + 2) % p.count)];
      EXPECT_GT(cross(a, b, c), 0);
      EXPECT_GT((b - a).magnitude(), ShapeGeometry::kWeldDistance);
    }
  }
}

TEST(ShapeGeometryTest, PolygonsOfEveryForm) {
  const float pi = 3.14159265f;
  std::vector<Vec2> twelveGon;
  // Corners 30 degrees apart on the unit circle give an area of 12 * 0.5 * sin(30) = 3; twelve are
  // too many for one piece, hence two.
  for (int i = 0; i < 12; ++i) twelveGon.push_back({std::cos(i * pi / 6), std::sin(i * pi / 6)});
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    size_t pieces;
    float area;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
      {"square with a point on an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"twelve corners", twelveGon, 2, 3},
      {"notched", {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 3, 3},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4, 3},
      {"doubled points", {{0, 0}, {0, 0}, {1, 0}, {1, 0.001f}, {1, 1}, {0, 1}, {0, 0}}, 1, 1},
      {"bow tie (crosses itself): its hull", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeGeometry g;
    g.addPolygon(c.points);
    EXPECT_EQ(g.pieces().size(), c.pieces);
    // The area shows that the pieces neither overlap nor leave gaps. The notched case is a 2 x 2
    // square less a triangle of base 2 and height 1: 4 - 1 = 3.
    EXPECT_NEAR(g.area(), c.area, 1e-3f);
    expectSimulatable(g);
  }
}

TEST(ShapeGeometryTest, DegenerateInputGivesNothing) {
  // One geometry takes all the bad input, so a piece let through by any call fails the check at
  // the end.
  ShapeGeometry g;
  g.addPolygon({{0, 0}, {1, 0}});
  g.addPolygon({{0, 0}, {1, 0}, {2, 0}});            // collinear
  g.addPolygon({{0, 0}, {1, 0}, {1, 1e-6f}});        // too thin
  g.addPolygon({{0, 0}, {0.001f, 0}, {0, 0.001f}});  // corners welded together
  g.addPolygon({{0, 0}, {NAN, 0}, {1, 1}});
  g.addPolygon({{0, 0}, {INFINITY, 0}, {1, 1}});
  g.addCircle({0, 0}, 0);
  g.addCircle({0, 0}, -1);
  g.addCircle({NAN, 0}, 1);
  g.addCircle({0, 0}, NAN);
  g.addSegment({0, 0}, {0, 0});
  g.addSegment({0, 0}, {NAN, 1});
  EXPECT_TRUE(g.empty());
  EXPECT_EQ(g.bounds().extents, Vec2(0, 0));
}

TEST(ShapeGeometryTest, BoundsAndAreaOfMixedPieces) {
  ShapeGeometry g;
  g.addCircle({2, 0}, 1);
  g.addSegment({-3, -1}, {0, 2});
  g.addPolygon({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(g.pieces().size(), 3u);
  // The unit circle gives pi and the triangle 0.5; the segment adds no area.
  EXPECT_NEAR(g.area(), 3.14159265f + 0.5f, 1e-4f);
  const engine::Bounds b = g.bounds();
  // The segment sets the left and top, the circle the right at 2 + 1 = 3; both reach down to -1.
  EXPECT_EQ(b.min(), Vec2(-3, -1));
  EXPECT_EQ(b.max(), Vec2(3, 2));
}

}  // namespace
}  // namespace physics_test
