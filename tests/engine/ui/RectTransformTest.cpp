/*
 * Checks where elements end up on screen, starting with the canvas scale and going on to anchors,
 * pivots, safe area and the two layout groups. Layouts are described in canvas units and compared
 * in pixels, and at the fixture's screen size one unit is half a pixel. Rectangles have their
 * origin at the bottom left, so distances from the top are subtracted from the height. Position
 * and size changes go through a frame before they are compared.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using testing::UiWorld;

// Allows a thousandth of a pixel or unit, since the values pass through float scaling.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

RectTransform* rectOf(GameObject* go) { return go->getComponent<RectTransform>(); }

TEST(CanvasTest, ScaleFromTheReferenceResolution) {
  UiWorld ui;
  struct Case {
    int w, h;
    float match, scale;
  };
  // At 1920x1080 the width ratio is 1.7778 and the height ratio 0.5625. Halfway between them the
  // scale must be their geometric mean, 1; a plain average would give about 1.17.
  for (const Case& c : {Case{540, 960, 0.5f, 0.5f}, Case{1080, 1920, 0, 1},
                        Case{1920, 1080, 0.5f, 1}, Case{1920, 1080, 1, 0.5625f},
                        Case{1920, 1080, 0, 1.7777778f}, Case{720, 1600, 0.5f, 0.7453560f}}) {
    Screen::setSize(c.w, c.h);
    ui.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5)
        << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST(RectTransformTest, AnchorsPivotAndOffsetsPlaceElementsOnScreen) {
  UiWorld ui;
  auto* centred =
      ui.world.createObject("Centred", &ui.canvas->transform())->addComponent<RectTransform>();
  // 200 by 100 units become 100 by 50 pixels around the screen's centre at 270, 480.
  centred->sizeDelta = {200, 100};
  auto* corner =
      ui.world.createObject("TopLeft", &ui.canvas->transform())->addComponent<RectTransform>();
  // With anchor and pivot both at the top left, the offset of 20 and -40 means 10 pixels in and 20
  // pixels down from that corner.
  corner->anchorMin = corner->anchorMax = {0, 1};
  corner->pivot = {0, 1};
  corner->anchoredPosition = {20, -40};
  auto* stretched =
      ui.world.createObject("Stretched", &ui.canvas->transform())->addComponent<RectTransform>();
  // The off-centre pivot shows that stretching depends on the margins alone. They are left,
  // bottom, right and top: the width is 540 - 5 - 15 = 520 pixels and the height 960 - 10 - 20 =
  // 930.
  stretched->pivot = {0.25f, 0.75f};
  stretched->stretch(10, 20, 30, 40);
  auto* inner =
      ui.world.createObject("Inner", &centred->transform())->addComponent<RectTransform>();
  // Anchored to its parent's top right corner, which lies at 320, 505 in pixels.
  inner->anchorMin = inner->anchorMax = {1, 1};
  inner->pivot = {1, 1};
  inner->sizeDelta = {50, 50};
  ui.frame();
  expectRect(centred->screenRect(), {270 - 50, 480 - 25, 100, 50});
  expectRect(corner->screenRect(), {10, 960 - 20 - 50, 50, 50});
  expectRect(stretched->screenRect(), {5, 10, 520, 930});
  expectRect(inner->screenRect(), {320 - 25, 505 - 25, 25, 25});
  // Rotation and scale on the transform apply around the pivot.
  centred->transform().setLocalScale({2, 2, 1});
  expectRect(centred->screenRect(), {270 - 100, 480 - 50, 200, 100});
  // Scaled by two, the rectangle starts at 170, 430, so this point is just inside its corner.
  // After the quarter turn it starts at x 220 and the same point is outside.
  EXPECT_TRUE(centred->containsScreenPoint({171, 431}));
  centred->transform().setLocalAngle(90);
  expectRect(centred->screenRect(), {270 - 50, 480 - 100, 100, 200});
  EXPECT_FALSE(centred->containsScreenPoint({171, 431}));
}

TEST(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  UiWorld ui;
  auto* rt = ui.world.createObject("Panel", &ui.canvas->transform())->addComponent<RectTransform>();
  rt->anchoredPosition = {100, 0};
  ui.frame();
  // The local position is measured from the canvas's lower left, so the centre anchor adds half
  // the reference width, 540.
  EXPECT_NEAR(rt->transform().localPosition().x, 540 + 100, 1e-3);
  // What an animation does: it moves the transform; the layout keeps that move.
  rt->transform().setLocalPosition({540 + 130, 960, 0});
  ui.frame();
  // The layout takes the moved position over as 670 - 540 = 130 instead of resetting it.
  EXPECT_NEAR(rt->anchoredPosition.x, 130, 1e-3);
  EXPECT_NEAR(rt->transform().localPosition().x, 540 + 130, 1e-3);
  // A change of anchors relayouts from the anchored position.
  rt->anchorMin = rt->anchorMax = {0, 0.5f};
  ui.frame();
  EXPECT_NEAR(rt->transform().localPosition().x, 130, 1e-3);
}

TEST(RectTransformTest, ScreenResizeRelaysOutStretchedElements) {
  UiWorld ui;
  auto* rt = ui.world.createObject("Full", &ui.canvas->transform())->addComponent<RectTransform>();
  rt->stretch();
  ui.frame();
  expectRect(rt->screenRect(), {0, 0, 540, 960});
  // The canvas scale becomes 720 / 1080, and the stretched element must cover the new screen after
  // one frame.
  Screen::setSize(720, 1280);
  ui.frame();
  expectRect(rt->screenRect(), {0, 0, 720, 1280});
}

TEST(RectTransformTest, SafeAreaFitsTheElement) {
  UiWorld ui;
  // The safe area is given in pixels and leaves 40 free at the bottom and 40 at the top of the 960
  // high screen.
  Screen::setSafeArea({0, 40, 540, 880});
  auto* go = ui.world.createObject("Safe", &ui.canvas->transform());
  auto* rt = go->addComponent<RectTransform>();
  go->addComponent<SafeArea>();
  ui.frame();
  expectRect(rt->screenRect(), {0, 40, 540, 880});
}

TEST(LayoutTest, VerticalLayoutStacksChildrenAndFitsItsHeight) {
  UiWorld ui;
  auto* list = ui.element("List", {0, 0, 400, 1000});
  auto* v = list->addComponent<VerticalLayoutGroup>();
  // The padding is left, right, top and bottom, as the expected rectangles below show.
  v->padding = {10, 10, 20, 5};
  v->spacing = 8;
  v->fitHeight = true;
  // The list's top stays where it is while its height follows the content.
  rectOf(list)->pivot = {0, 1};
  rectOf(list)->anchoredPosition = {0, 1000};
  std::vector<RectTransform*> rows;
  for (float h : {50.0f, 70.0f, 30.0f}) {
    auto* row = ui.world.createObject("Row", &list->transform())->addComponent<RectTransform>();
    // The row's own width of 10 is overridden: rows are widened to 400 - 10 - 10 = 380 units, or
    // 190 pixels, and keep their height.
    row->sizeDelta = {10, h};
    rows.push_back(row);
  }
  auto* hidden = ui.world.createObject("Hidden", &list->transform())->addComponent<RectTransform>();
  // An inactive child must take up neither height nor spacing.
  hidden->gameObject().setActive(false);
  ui.frame();
  // Canvas units are half a pixel each.
  const float top = 1000 * 0.5f;
  // Each row starts below the previous one, with the top padding of 20 units counted as 10 pixels
  // and the spacing of 8 as 4.
  expectRect(rows[0]->screenRect(), {5, top - 10 - 25, 190, 25});
  expectRect(rows[1]->screenRect(), {5, top - 10 - 25 - 4 - 35, 190, 35});
  expectRect(rows[2]->screenRect(), {5, top - 10 - 25 - 4 - 35 - 4 - 15, 190, 15});
  // Top padding, three rows, two gaps and bottom padding add up to 191 units, which replaces the
  // initial height of 1000.
  EXPECT_NEAR(rectOf(list)->size().y, 20 + 50 + 8 + 70 + 8 + 30 + 5, 1e-3);
}

TEST(LayoutTest, GridLayoutFillsRowsFromTheTopLeft) {
  UiWorld ui;
  auto* grid = ui.element("Grid", {0, 0, 350, 400});
  auto* g = grid->addComponent<GridLayoutGroup>();
  g->cellSize = {100, 80};
  g->spacing = {10, 20};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(
        ui.world.createObject("Cell", &grid->transform())->addComponent<RectTransform>());
  ui.frame();
  // Three columns need 3 * 100 + 2 * 10 = 320 units and fit in 350; a fourth would need 430.
  EXPECT_EQ(g->columnCount(350), 3);
  // Cell 4 is the second of the second row: x 110, y from the top 100.
  expectRect(cells[4]->screenRect(), {110 * 0.5f, (400 - 100 - 80) * 0.5f, 50, 40});
  expectRect(cells[0]->screenRect(), {0, (400 - 80) * 0.5f, 50, 40});
  // A fixed count takes the place of the computed one, so cell 2 moves from the end of the first
  // row to the start of the second.
  g->columns = 2;
  ui.frame();
  expectRect(cells[2]->screenRect(), {0, (400 - 100 - 80) * 0.5f, 50, 40});
}

}  // namespace
}  // namespace engine
