#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Tilemap.h"

namespace engine {
namespace {

using testing::near;
using testing::OffscreenWorld;

// Distance from the line through a and b.
float distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 n = (b - a).normalized().perpendicular();
  return std::abs(Vec2::dot(p - a, n));
}

TEST(LineMeshTest, EdgesLieHalfTheWidthFromThePath) {
  const std::vector<Vec2> path = {{0, 0}, {2, 0}, {2, 2}, {0, 3}};
  std::vector<DrawVertex> v;
  std::vector<uint32_t> idx;
  buildLineMesh(path, 0.4f, false, Color::white(), v, idx);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(idx.size(), 18u);  // two triangles per span
  // Ends and joints: each pair straddles its point, at half the width from the neighbouring
  // segments (a mitred joint keeps the edges parallel to both segments).
  for (size_t i = 0; i < path.size(); ++i) {
    const Vec2 a = v[2 * i].position, b = v[2 * i + 1].position;
    EXPECT_EQ((a + b) * 0.5f, path[i]);
    if (i + 1 < path.size()) {
      EXPECT_NEAR(distanceToLine(a, path[i], path[i + 1]), 0.2f, 1e-4);
      EXPECT_NEAR(distanceToLine(b, path[i], path[i + 1]), 0.2f, 1e-4);
    }
  }
  // A closed line joins its last point to its first.
  v.clear();
  idx.clear();
  buildLineMesh({{0, 0}, {1, 0}, {1, 1}}, 0.1f, true, Color::white(), v, idx);
  EXPECT_EQ(idx.size(), 18u);
  // Nothing to draw for a single point or no width.
  v.clear();
  idx.clear();
  buildLineMesh({{0, 0}}, 1, false, Color::white(), v, idx);
  buildLineMesh({{0, 0}, {1, 1}}, 0, false, Color::white(), v, idx);
  EXPECT_TRUE(v.empty());
}

TEST(LineMeshTest, SplinePassesThroughItsPointsSmoothly) {
  const std::vector<Vec2> points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  const auto curve = sampleSpline(points, 8, false);
  ASSERT_EQ(curve.size(), 3u * 8 + 1);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(curve[i * 8], points[i]);
  // Between two points it bends past the straight chord (a polyline would stay on it).
  EXPECT_GT(curve[4].y, 0.55f);
  const auto loop = sampleSpline(points, 4, true);
  EXPECT_EQ(loop.size(), 16u);
}

TEST(LineRendererTest, DrawsInWorldUnitsAlongItsTransform) {
  OffscreenWorld w;
  w.world().createObject("Camera")->addComponent<Camera>();
  auto* line = w.world().createObject("Fence")->addComponent<LineRenderer>();
  line->points = {{0, 0}, {1, 0}};
  line->width = 0.25f;
  line->color = Color(0, 0, 1);
  line->transform().setPosition({0, 1, 0});
  line->transform().setLocalScale({2, 2, 1});
  w.frame();
  // From x = 0 to 2 at y = 1, half a unit wide after the scale.
  EXPECT_TRUE(near(w.pixel(270 + 96, 480 + 96), Color(0, 0, 1)));
  EXPECT_TRUE(near(w.pixel(270 + 96, 480 + 96 + 20), Color(0, 0, 1)));
  EXPECT_FALSE(near(w.pixel(270 + 96, 480 + 96 + 28), Color(0, 0, 1)));
  EXPECT_FALSE(near(w.pixel(270 + 200, 480 + 96), Color(0, 0, 1)));
  const auto path = line->worldPath();
  EXPECT_EQ(path.back(), (Vec2{2, 1}));
}

TEST(TilemapTest, TilesFillTheirCellsOnTheGrid) {
  OffscreenWorld w;
  w.world().createObject("Camera")->addComponent<Camera>();
  auto* gridObject = w.world().createObject("Grid");
  auto* grid = gridObject->addComponent<Grid>();
  grid->cellSize = {0.5f, 0.5f};
  auto* map = w.world().createObject("Map", &gridObject->transform())->addComponent<Tilemap>();
  map->palette = {AssetRef<Sprite>(testing::squareSprite("#ff0000", 40), "red"),
                  AssetRef<Sprite>(testing::squareSprite("#00ff00", 200), "green")};
  map->setTile({0, 0}, 0);
  map->setTile({1, 0}, 1);
  map->setTile({-1, -1}, 1);
  map->setTile({100, 0}, 0);  // far outside the view: culled, and harmless
  w.frame();
  // Cells are 48 pixels; whatever the sprite's own size, it covers exactly its cell.
  EXPECT_TRUE(near(w.pixel(270 + 24, 480 + 24), Color(1, 0, 0)));
  EXPECT_TRUE(near(w.pixel(270 + 47, 480 + 47), Color(1, 0, 0)));
  EXPECT_TRUE(near(w.pixel(270 + 72, 480 + 24), Color(0, 1, 0)));
  EXPECT_TRUE(near(w.pixel(270 - 24, 480 - 24), Color(0, 1, 0)));
  EXPECT_FALSE(near(w.pixel(270 + 24, 480 + 50), Color(1, 0, 0)));
  EXPECT_FALSE(near(w.pixel(270 + 100, 480 + 24), Color(0, 1, 0)));
}

}  // namespace
}  // namespace engine
