#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using testing::OffscreenWorld;
using testing::squareSprite;

// A small target (120 x 200 pixels) whose camera sees x -3..3 and y -5..5 at 20 pixels a unit.
class CullingTest : public ::testing::Test {
 protected:
  CullingTest() : w(120, 200) {
    camera = w.world().createObject("Camera")->addComponent<Camera>();
    camera->transform().setPosition({0, 0, -10});
    camera->backgroundColor = Color::black();
    w.frame();
  }

  // A one-unit square whose order names it.
  SpriteRenderer* square(int id, Vec3 at, Transform* parent = nullptr,
                         const char* fill = "#ffffff") {
    auto* r =
        w.world().createObject("S" + std::to_string(id), parent)->addComponent<SpriteRenderer>();
    r->setSprite(squareSprite(fill));
    r->setOrder(id);
    r->transform().setLocalPosition(at);
    return r;
  }

  // Far out of view, so that what is in view is a small part of the world.
  void crowdFarAway() {
    for (int k = 0; k < 200; ++k)
      square(1000 + k, {50.0f + static_cast<float>(k % 20), static_cast<float>(k / 20), 0});
  }

  RenderSystem& system() { return *w.world().system<RenderSystem>(); }

  // The orders of what the render system asks to draw now, in submission order.
  std::vector<int> drawn() {
    RenderQueue queue;
    Drawable::collectVisible(w.world(), system().viewRect(), queue);
    std::vector<int> ids;
    for (const auto& item : queue.items()) ids.push_back(item.order);
    return ids;
  }

  // Every pixel of the target.
  std::vector<Color> pixels() {
    std::vector<Color> out;
    for (int y = 0; y < w.backend().height(); ++y) {
      for (int x = 0; x < w.backend().width(); ++x) out.push_back(w.backend().readPixel(x, y));
    }
    return out;
  }

  OffscreenWorld w;
  Camera* camera = nullptr;
};

// With much of the world in view or little of it.
class CullingMovesTest : public CullingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CullingMovesTest, WhatIsDrawnFollowsMovesTheHierarchyEnablingAndTheCamera) {
  if (GetParam()) crowdFarAway();
  SpriteRenderer* mover = square(1, {10, 0, 0});
  GameObject* parent = w.world().createObject("Parent");
  parent->transform().setPosition({20, 20, 0});
  square(2, {0, 0, 0}, &parent->transform());
  SpriteRenderer* toggled = square(3, {0, 0, 0});
  SpriteRenderer* doomed = square(4, {-2, 3, 0});
  square(5, {20, 19, 0});
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> drawn;
  };
  const Step steps[] = {
      {"at the start", [] {}, {3, 4}},
      {"a sprite moves into view",
       [&] {
         mover->transform().setPosition({2.5f, 0, 0});
       },
       {1, 3, 4}},
      {"a parent moves its child into view",
       [&] {
         parent->transform().setPosition({0, -4, 0});
       },
       {1, 2, 3, 4}},
      {"a sprite moves just past the edge",
       [&] {
         mover->transform().setPosition({3.6f, 0, 0});
       },
       {2, 3, 4}},
      {"disabled", [&] { toggled->setEnabled(false); }, {2, 4}},
      {"its object switched off and on, the component enabled again",
       [&] {
         toggled->gameObject().setActive(false);
         toggled->setEnabled(true);
         toggled->gameObject().setActive(true);
       },
       {2, 4, 3}},
      {"destroyed", [&] { w.world().destroy(&doomed->gameObject()); }, {2, 3}},
      {"the camera moves away",
       [&] {
         camera->transform().setPosition({20, 20, -10});
       },
       {5}},
      {"the parent follows it",
       [&] {
         parent->transform().setPosition({21, 20, 0});
       },
       {2, 5}},
  };
  for (const Step& s : steps) {
    s.act();
    w.frame();
    EXPECT_EQ(drawn(), s.drawn) << s.what;
  }
}

INSTANTIATE_TEST_SUITE_P(InViewOrFarOff, CullingMovesTest, ::testing::Bool());

// Sprites laid on the grid's cell edges and corners, over many cells or reaching into view from
// far away, are each drawn once, in a world mostly out of view.
TEST_F(CullingTest, ASpriteOverCellEdgesIsDrawnOnce) {
  const float e = DrawableGrid::kCellSize;
  crowdFarAway();
  // Centred on a cell corner; along an edge over three cells; from one edge to the next.
  square(1, {e, e, 0});
  square(2, {0, -e, 0})->transform().setLocalScale({2 * e, 1, 1});
  square(3, {-e / 2, 0, 0});
  // Over more cells than it is listed in; and over sixty cells, from far off to just in view.
  square(4, {0, 0, 0})->transform().setLocalScale({e * 200, 0.5f, 1});
  square(5, {-e * 30, 4, 0})->transform().setLocalScale({e * 59, 0.5f, 1});
  w.frame();
  EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3, 4, 5}));
  // A rotated one whose corner alone reaches into view.
  SpriteRenderer* corner = square(6, {3.6f, 0, 0});
  corner->transform().setAngle(45);
  w.frame();
  EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  corner->transform().setAngle(0);
  w.frame();
  EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A crowd over four times the view, with equal keys, sorting groups, rotations, mirrored pictures
// with an off-centre pivot, children and moves between frames: every frame the culled picture is
// the picture of every drawable painted.
TEST_F(CullingTest, TheCulledFrameHasThePixelsOfTheWholeQueue) {
  const char* fills[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"};
  std::vector<SpriteRenderer*> all;
  GameObject* group = w.world().createObject("Group");
  group->addComponent<SortingGroup>()->order = 2;
  for (int k = 0; k < 240; ++k) {
    const Vec3 at{-9 + 0.75f * static_cast<float>(k % 24), -12 + 2.5f * static_cast<float>(k / 24),
                  static_cast<float>(k % 3)};
    Transform* parent = k % 7 == 0 ? &group->transform() : nullptr;
    SpriteRenderer* r = square(k % 5, at, parent, fills[k % 6]);
    if (k % 4 == 1) r->transform().setAngle(static_cast<float>(k * 13));
    if (k % 6 == 2) {
      r->setSprite(std::make_shared<Sprite>(r->sprite()->image(), Vec2{0.1f, 0.8f}, 100.0f));
      r->setFlipX(true);
    }
    all.push_back(r);
  }
  for (int f = 0; f < 4; ++f) {
    w.frame();
    const std::vector<Color> culled = pixels();
    ASSERT_LT(system().lastItemCount(), all.size()) << "some are out of view";
    Drawable::collectAll(w.world(), system().queue());
    system().paint();
    ASSERT_EQ(system().lastItemCount(), all.size());
    const std::vector<Color> whole = pixels();
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) differ += !(culled[i] == whole[i]);
    EXPECT_EQ(differ, 0u) << "frame " << f;
    group->transform().translate({1.3f, 0.7f, 0});
    camera->transform().translate({-0.9f, 1.1f, 0});
    for (size_t k = 0; k < all.size(); k += 5) all[k]->transform().translate({0.4f, -0.3f, 0});
  }
}

}  // namespace
}  // namespace engine
