#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using testing::near;
using testing::OffscreenWorld;
using testing::squareSprite;

struct Draw {
  int layer, order;
  float depth;
  SortGroupKey group;
};

std::vector<uint32_t> paintOrder(const std::vector<Draw>& draws) {
  RenderQueue q;
  for (const Draw& d : draws) {
    q.setGroup(d.group);
    SpriteDrawRequest r;
    r.sortingLayer = d.layer;
    r.order = d.order;
    r.depth = d.depth;
    q.submitSprite(r);
  }
  q.clearGroup();
  q.sort();
  std::vector<uint32_t> out;
  for (const auto& item : q.items()) out.push_back(item.sequence);
  return out;
}

TEST(SortingTest, QueueOrder) {
  const SortGroupKey none{};
  const SortGroupKey g1{0, 1, 1}, g2{0, 2, 2};
  struct Case {
    const char* name;
    std::vector<Draw> draws;
    std::vector<uint32_t> expected;  // submission indices, back to front
  };
  const Case cases[] = {
      {"layers first, then order", {{1, 0, 0, none}, {0, 9, 0, none}, {0, -3, 0, none}}, {2, 1, 0}},
      {"equal keys keep submission order",
       {{0, 0, 0, none}, {0, 0, 0, none}, {0, 0, 0, none}},
       {0, 1, 2}},
      {"farther (larger z) first among equal keys",
       {{0, 0, -1, none}, {0, 0, 3, none}, {0, 0, 0, none}},
       {1, 2, 0}},
      {"a group sorts as one unit by its own keys",
       // Group 1 at order 1 has a part at order 100; group 2 at order 2 draws wholly above it.
       {{0, 100, 0, g1}, {0, 0, 0, g2}, {0, 0, 0, g1}, {0, 1, 0, none}},
       {3, 2, 0, 1}},
      {"inside a group, parts sort by their own keys", {{0, 5, 0, g1}, {0, -5, 0, g1}}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paintOrder(c.draws), c.expected);
  }
}

TEST(SortingTest, ScreenItemsFollowTheWorldInSubmissionOrder) {
  RenderQueue q;
  const Vec2 quad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  q.submitScreenQuad(quad, Color::white());
  SpriteDrawRequest r;
  r.sortingLayer = 50;
  q.submitSprite(r);
  q.submitScreenQuad(quad, Color::white());
  q.sort();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q.items()[0].space, RenderQueue::Space::World);
  EXPECT_EQ(q.items()[1].sequence, 0u);
  EXPECT_EQ(q.items()[2].sequence, 2u);
}

TEST(SortingTest, NamedLayersSortInDeclaredOrder) {
  setSortingLayers({"Ground", "Default", "Objects", "Overlay"});
  EXPECT_EQ(sortingLayerId("Default"), 0);
  EXPECT_LT(sortingLayerId("Ground"), sortingLayerId("Default"));
  EXPECT_LT(sortingLayerId("Objects"), sortingLayerId("Overlay"));
  EXPECT_EQ(sortingLayerName(sortingLayerId("Overlay")), "Overlay");
  // A name never declared still gets a stable id above the declared ones.
  const int late = sortingLayerId("LateLayer");
  EXPECT_EQ(sortingLayerId("LateLayer"), late);
  EXPECT_GT(late, sortingLayerId("Overlay"));
}

// The project's layer file declares the layers the farm's placed objects move between: placed
// decorations sort in "Midground" among the farm, the one being edited in "Foreground" above it.
TEST(SortingTest, ProjectLayersDeclareMidgroundAndForeground) {
  RenderSystem system(std::make_shared<NullRenderBackend>());
  const int overlay = sortingLayerId("Overlay");
  EXPECT_LT(sortingLayerId("Default"), sortingLayerId("Midground"));
  EXPECT_LT(sortingLayerId("Midground"), sortingLayerId("Foreground"));
  EXPECT_LT(sortingLayerId("Foreground"), overlay) << "both must be declared, not named late";
}

// The drawn picture shows the sorting: the last painted colour is what a pixel shows.
TEST(SortingTest, SpriteRenderersPaintInLayerAndOrder) {
  setSortingLayers({"Ground", "Default", "Objects"});
  OffscreenWorld w;
  auto* cam = w.world().createObject("Camera")->addComponent<Camera>();
  cam->transform().setPosition({0, 0, -10});
  auto add = [&](const char* fill, const char* layer, int order, Vec2 at) {
    auto* r = w.world().createObject(fill)->addComponent<SpriteRenderer>();
    r->setSprite(squareSprite(fill));
    r->setSortingLayerName(layer);
    r->setOrder(order);
    r->transform().setPosition(at);
    return r;
  };
  add("#ff0000", "Objects", -100, {-0.6f, 0});
  add("#00ff00", "Default", 100, {0, 0});
  add("#0000ff", "Ground", 1000, {0.6f, 0});
  w.frame();
  // Where red and green overlap red wins by its layer despite its order; likewise green over blue.
  EXPECT_TRUE(near(w.pixel(270 - 0.3f * 96, 480), Color(1, 0, 0)));
  EXPECT_TRUE(near(w.pixel(270 + 0.3f * 96, 480), Color(0, 1, 0)));
  EXPECT_TRUE(near(w.pixel(270 + 0.9f * 96, 480), Color(0, 0, 1)));
}

TEST(SortingTest, SortingGroupsKeepACharactersPartsTogether) {
  OffscreenWorld w;
  w.world().createObject("Camera")->addComponent<Camera>();
  auto character = [&](const char* name, int groupOrder, float x, const char* body,
                       const char* hat) {
    auto* root = w.world().createObject(name);
    root->addComponent<SortingGroup>()->order = groupOrder;
    root->transform().setPosition({x, 0, 0});
    auto* b = w.world().createObject("Body", &root->transform())->addComponent<SpriteRenderer>();
    b->setSprite(squareSprite(body));
    b->setOrder(0);
    auto* h = w.world().createObject("Hat", &root->transform())->addComponent<SpriteRenderer>();
    h->setSprite(squareSprite(hat));
    h->setOrder(100);
    h->transform().setLocalPosition({0.5f, 0, 0});
    return root;
  };
  character("Front", 2, 0.75f, "#00ff00", "#ffff00");
  character("Back", 1, 0, "#ff0000", "#0000ff");
  w.frame();
  // The back character's hat (order 100) overlaps the front body (order 0) and stays behind it.
  const float px = 270 + 0.6f * 96;
  EXPECT_TRUE(near(w.pixel(px, 480), Color(0, 1, 0)));
  // Without groups the hat's order would win.
  for (auto* g : w.world().findObjectsOfType<SortingGroup>()) g->setEnabled(false);
  w.frame();
  EXPECT_TRUE(near(w.pixel(px, 480), Color(0, 0, 1)));
}

TEST(SortingTest, MirroringColourAndOpacity) {
  OffscreenWorld w;
  w.world().createObject("Camera")->addComponent<Camera>();
  auto* r = w.world().createObject("S")->addComponent<SpriteRenderer>();
  // Red with a blue top half.
  r->setSprite(squareSprite("#ff0000", 100, "#0000ff"));
  w.frame();
  EXPECT_TRUE(near(w.pixel(270, 480 + 30), Color(0, 0, 1)));
  EXPECT_TRUE(near(w.pixel(270, 480 - 30), Color(1, 0, 0)));
  r->setFlipY(true);
  w.frame();
  EXPECT_TRUE(near(w.pixel(270, 480 + 30), Color(1, 0, 0)));
  r->setFlipY(false);
  r->transform().setLocalScale({1, -1, 1});  // a negative scale mirrors too
  w.frame();
  EXPECT_TRUE(near(w.pixel(270, 480 + 30), Color(1, 0, 0)));
  r->transform().setLocalScale({1, 1, 1});
  r->setColor({1, 1, 1, 0.5f});
  w.frame();
  const Color bg = Camera::main()->backgroundColor;
  EXPECT_TRUE(near(w.pixel(270, 480 - 30), Color((1 + bg.r) / 2, bg.g / 2, bg.b / 2), 0.03f));
}

}  // namespace
}  // namespace engine
