/*
 * Checks how world positions map to grid cells and back, first with only a cell size, then with an
 * origin offset and a moved, scaled transform. A cell owns its lower-left edges, so both its
 * corner and its centre must map back to it. The last test covers how a tilemap under a grid
 * stores tiles by cell.
 */
#include <gtest/gtest.h>

#include "engine/render/Grid.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct CellCase {
  const char* name;
  Vec3 world;
  Vec2Int cell;
};

TEST(GridTest, WorldToCellOnAPlainGrid) {
  World world;
  auto* grid = world.createObject("Grid")->addComponent<Grid>();
  grid->cellSize = {0.5f, 0.5f};
  // With cells of 0.5, -0.1 becomes -0.2 and floors to -1, and -0.6 becomes -1.2 and floors to -2;
  // truncating would give 0 and -1.
  const CellCase cases[] = {
      {"origin cell", {0.1f, 0.1f, 0}, {0, 0}},
      {"lower-left edge belongs to the cell", {0.5f, 1.0f, 0}, {1, 2}},
      {"just below an edge", {0.4999f, 0.9999f, 0}, {0, 1}},
      {"negative side floors, not truncates", {-0.1f, -0.6f, 0}, {-1, -2}},
      {"z is ignored", {1.2f, 0.2f, 7}, {2, 0}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid->worldToCell(c.world), c.cell);
  }
}

TEST(GridTest, CellToWorldWithOriginOffsetAndTransform) {
  World world;
  auto* grid = world.createObject("Grid")->addComponent<Grid>();
  grid->cellSize = {1, 2};
  grid->origin = {0.5f, 0};
  grid->transform().setPosition({10, 20, 0});
  grid->transform().setLocalScale({2, 2, 1});
  // Cell (1, 1): local corner (1.5, 2), scaled twice and moved.
  const Vec3 corner = grid->cellToWorld({1, 1});
  EXPECT_NEAR(corner.x, 13, 1e-4);
  EXPECT_NEAR(corner.y, 24, 1e-4);
  // Half a cell further in, the local point is (2, 3), which scales to (4, 6) and moves to (14,
  // 26).
  const Vec3 centre = grid->cellCenterWorld({1, 1});
  EXPECT_NEAR(centre.x, 14, 1e-4);
  EXPECT_NEAR(centre.y, 26, 1e-4);
  // Round trips for a block of cells, including negative ones.
  for (int x = -3; x <= 3; ++x) {
    for (int y = -3; y <= 3; ++y) {
      EXPECT_EQ(grid->worldToCell(grid->cellCenterWorld({x, y})), (Vec2Int{x, y}));
      EXPECT_EQ(grid->worldToCell(grid->cellToWorld({x, y})), (Vec2Int{x, y}));
    }
  }
  // Falls in cell (1, 1) and goes to its centre, although the corner (13, 24) is nearer.
  const Vec3 snapped = grid->snap({13.1f, 24.3f, 0});
  EXPECT_NEAR(snapped.x, 14, 1e-4);
  EXPECT_NEAR(snapped.y, 26, 1e-4);
}

TEST(GridTest, TilemapCellsAreSetReplacedAndCleared) {
  World world;
  auto* go = world.createObject("Grid");
  go->addComponent<Grid>();
  auto* map = world.createObject("Tiles", &go->transform())->addComponent<Tilemap>();
  EXPECT_EQ(map->grid(), go->getComponent<Grid>());
  // An empty cell reads as -1, because 0 is a valid tile index.
  EXPECT_EQ(map->tileAt({0, 0}), -1);
  map->setTile({2, -1}, 3);
  map->setTile({2, -1}, 1);
  map->setTile({0, 0}, 0);
  EXPECT_EQ(map->tileCount(), 2);
  EXPECT_EQ(map->tileAt({2, -1}), 1);
  map->setTile({2, -1}, -1);
  EXPECT_EQ(map->tileAt({2, -1}), -1);
  EXPECT_EQ(map->tileCount(), 1);
}

}  // namespace
}  // namespace engine
