// Overlap queries and bounds against a known layout: a 5 x 5 grid of unit plots on a checker of
// layers 0 and 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/EdgeShape.h"
#include "engine/physics/PolygonShape.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::Shape;
using engine::Vec2;

// Each test starts from the same grid of triggers without bodies. Plots are centred on whole
// coordinates, so P22 covers 1.5 to 2.5 both ways and neighbours share their edges exactly.
class OverlapQueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    // With x outside and y inside, plots are made column by column: P00, P01 and so on. Expected
    // lists that are not sorted rely on this order.
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) {
        GameObject* p = box(name(x, y), {static_cast<float>(x), static_cast<float>(y)}, {1, 1},
                            std::nullopt, true);
        // Even sums go to layer 0 and odd ones to layer 1, which gives 13 and 12 plots.
        p->setLayer((x + y) % 2);
      }
    }
  }
  static std::string name(int x, int y) { return "P" + std::to_string(x) + std::to_string(y); }
  // Keeps the order of the query's result, so comparing the names also checks the order.
  static std::vector<std::string> names(const std::vector<Shape*>& shapes) {
    std::vector<std::string> out;
    for (Shape* s : shapes) out.push_back(s->gameObject().name());
    return out;
  }
  // For results whose order is not part of the expectation. It takes its argument by value, so the
  // caller's list is left alone.
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(OverlapQueryTest, CircleFindsWhatItReaches) {
  struct Case {
    Vec2 center;
    float radius;
    std::vector<std::string> expected;  // in the order the plots were made
  };
  // From (2, 2) the side neighbours are 0.5 away and the diagonal ones about 0.707, so 0.5 adds
  // four plots and 0.75 all eight. From (-0.9, -0.9) the corner of P00 is about 0.566 away,
  // between the last two radii.
  const Case cases[] = {
      {{2, 2}, 0.4f, {"P22"}},
      {{2, 2}, 0.5f, {"P12", "P21", "P22", "P23", "P32"}},  // touching an edge counts
      {{2, 2}, 0.75f, {"P11", "P12", "P13", "P21", "P22", "P23", "P31", "P32", "P33"}},
      {{2.5f, 2.5f}, 0.1f, {"P22", "P23", "P32", "P33"}},
      {{2.3f, 1.8f}, 0, {"P22"}},  // a point
      {{-0.9f, -0.9f}, 0.5f, {}},
      {{-0.9f, -0.9f}, 0.6f, {"P00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.center.toString() + " r " + std::to_string(c.radius));
    EXPECT_EQ(names(physics().overlapCircle(c.center, c.radius)), c.expected);
  }
  EXPECT_EQ(physics().overlapCircle({2, 2}, 100).size(), 25u);
  // A radius of 0 is a valid point query, but a negative one finds nothing.
  EXPECT_TRUE(physics().overlapCircle({2, 2}, -1).empty());
  EXPECT_TRUE(physics().overlapCircle({2, 2}, NAN).empty());
}

TEST_F(OverlapQueryTest, UnrotatedBoxAndLayerMask) {
  // The second argument is the full size, not half of it: 0.8 spans 1.6 to 2.4 and stays inside
  // P22.
  EXPECT_EQ(names(physics().overlapBox({2, 2}, {0.8f, 0.8f})), std::vector<std::string>{"P22"});
  // Spans x from 0.9 to 3.1 but y only from 1.9 to 2.1, so it picks out part of one row.
  EXPECT_EQ(names(physics().overlapBox({2, 2}, {2.2f, 0.2f})),
            (std::vector<std::string>{"P12", "P22", "P32"}));
  EXPECT_EQ(physics().overlapBox({2, 2}, {1, 1}).size(), 9u);  // edges and corners touch
  EXPECT_EQ(names(physics().overlapBox({2, 2}, {0, 2.8f})),    // a box of no width is a line
            (std::vector<std::string>{"P21", "P22", "P23"}));
  // Of the nine plots that this circle reaches, the mask keeps those whose x + y is odd, the four
  // side neighbours. P22 itself is on layer 0, so the masked box query below is empty.
  const uint32_t odd = engine::LayerMatrix::bit(1);
  EXPECT_EQ(names(physics().overlapCircle({2, 2}, 0.75f, odd)),
            (std::vector<std::string>{"P12", "P21", "P23", "P32"}));
  EXPECT_EQ(names(physics().overlapBox({2, 2}, {0.8f, 0.8f}, odd)), std::vector<std::string>{});
  // A 5 x 5 box covers the whole grid, which leaves the 13 plots of layer 0.
  EXPECT_EQ(physics().overlapBox({2, 2}, {5, 5}, engine::LayerMatrix::bit(0)).size(), 13u);
}

TEST_F(OverlapQueryTest, ShapeQueriesLeaveOutTheShapesOwnObjectAndBody) {
  Shape* centre = world().find("P22")->getComponent<Shape>();
  // The eight neighbours touch P22 only along edges or at corners, and P22 itself is not in the
  // result.
  EXPECT_EQ(sorted(names(physics().overlapShape(*centre))),
            sorted({"P11", "P12", "P13", "P21", "P23", "P31", "P32", "P33"}));
  EXPECT_TRUE(centre->touchesAny());
  // No plot is on layer 5, so the mask leaves nothing to touch.
  EXPECT_FALSE(centre->touchesAny(engine::LayerMatrix::bit(5)));

  // A decoration with two shapes of its own, away from the grid, touches nothing else.
  GameObject* deco = box("Deco", {10, 0}, {1, 1}, std::nullopt);
  // The circle overlaps the box and sticks out 0.2 beyond its sides, but both belong to one object
  // and so do not count as touching.
  deco->addComponent<engine::CircleShape>()->setRadius(0.7f);
  EXPECT_FALSE(deco->getComponent<engine::BoxShape>()->touchesAny());
  // Nor do shapes of one body on different objects.
  GameObject* cart = box("Cart", {10, 5}, {1, 1}, BodyKind::Dynamic);
  // The load has no body of its own and hangs under the cart, so its shape belongs to the cart's
  // body. The two overlap by 0.7 and still must not find each other.
  GameObject* load = box("Load", {10.3f, 5}, {1, 1}, std::nullopt, false, &cart->transform());
  EXPECT_FALSE(load->getComponent<Shape>()->touchesAny());
  // The box's top edge now lies at 4.5, exactly on the bottom edge of the cart and the load, and
  // the circle reaches up to 4.7. Both therefore touch shapes of another body.
  deco->transform().setPosition(Vec2{10, 4});
  EXPECT_TRUE(deco->getComponent<engine::BoxShape>()->touchesAny());
  EXPECT_EQ(sorted(names(physics().overlapShape(*deco->getComponent<engine::CircleShape>()))),
            sorted({"Cart", "Load"}));
}

TEST_F(OverlapQueryTest, OnlyShapesInTheSimulationAreFound) {
  GameObject* p = world().find("P22");
  // No step runs anywhere in this test, so each switch must show in the very next query.
  p->getComponent<Shape>()->setEnabled(false);
  EXPECT_TRUE(physics().overlapCircle({2, 2}, 0.4f).empty());
  p->getComponent<Shape>()->setEnabled(true);
  EXPECT_EQ(physics().overlapCircle({2, 2}, 0.4f).size(), 1u);
  p->setActive(false);
  EXPECT_TRUE(physics().overlapCircle({2, 2}, 0.4f).empty());
  p->setActive(true);
  // Made, moved and queried within one frame, before any step.
  GameObject* moved = box("Fresh", {20, 20}, {1, 1}, BodyKind::Dynamic);
  EXPECT_EQ(names(physics().overlapCircle({20, 20}, 0.1f)), std::vector<std::string>{"Fresh"});
  // The body has never been stepped, yet the move has to carry its shape along: gone from the old
  // place and found at the new one.
  moved->transform().setPosition(Vec2{30, 20});
  EXPECT_TRUE(physics().overlapCircle({20, 20}, 0.1f).empty());
  EXPECT_EQ(names(physics().overlapCircle({30, 20}, 0.1f)), std::vector<std::string>{"Fresh"});
}

// Whatever moves a shape's object, it or one above it, the next query sees the shape there.
TEST_F(OverlapQueryTest, QueriesFollowEveryWayAShapeIsPlaced) {
  // The change receives all three objects and uses those it needs. The plot always starts at (1,
  // 0) from the holder.
  struct Case {
    const char* name;
    std::function<void(GameObject& holder, GameObject& plot, GameObject& elsewhere)> change;
    Vec2 now;  // from the holder's first place
  };
  const std::vector<Case> cases = {
      {"itself",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().setLocalPosition({2, 0, 0});
       },
       {2, 0}},
      {"its parent",
       [](GameObject& h, GameObject&, GameObject&) {
         h.transform().translate({0, 3, 0});
       },
       {1, 3}},
      {"its parent's scale",
       [](GameObject& h, GameObject&, GameObject&) {
         // Scaling the holder by 3 moves the plot from 1 to 3 as well as enlarging it.
         h.transform().setLocalScale({3, 3, 1});
       },
       {3, 0}},
      {"its parent's angle",
       [](GameObject& h, GameObject&, GameObject&) { h.transform().setLocalAngle(90); },
       {0, 1}},
      {"another parent",
       [](GameObject&, GameObject& p, GameObject& e) {
         // Passing false keeps the local place (1, 0) instead of the world one. Under the other
         // parent, which stands at (x, 4), that gives (1, 4).
         p.transform().setParent(&e.transform(), false);
       },
       {1, 4}},
      {"while its body was off",
       [](GameObject& h, GameObject& p, GameObject&) {
         // The plot moves while the holder's body is switched off, so switching it on again must
         // take the shape's current place and not the one from before.
         auto* b = h.addComponent<engine::Body>();
         b->setKind(BodyKind::Kinematic);
         b->setEnabled(false);
         p.transform().setLocalPosition({2, 0, 0});
         b->setEnabled(true);
       },
       {2, 0}},
  };
  // Starts beyond the grid, which ends at 4.5, and moves on by 10 each round, so the objects left
  // by earlier cases stay out of reach.
  float x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = world().createObject(std::string("Holder ") + c.name);
    holder->transform().setPosition(Vec2{x, 0});
    GameObject* elsewhere = world().createObject(std::string("Elsewhere ") + c.name);
    elsewhere->transform().setPosition(Vec2{x, 4});
    GameObject* plot =
        box(c.name, {x + 1, 0}, {0.5f, 0.5f}, std::nullopt, true, &holder->transform());
    // Puts the shape into the simulation at its first place, so that the change has something old
    // to replace.
    steps(1);
    ASSERT_EQ(names(physics().overlapCircle({x + 1, 0}, 0.1f)), std::vector<std::string>{c.name});
    c.change(*holder, *plot, *elsewhere);
    // Asked before any step, so the query itself must see the change. The same question after the
    // step below shows that stepping does not move the shape back.
    EXPECT_EQ(names(physics().overlapCircle({x + c.now.x, c.now.y}, 0.1f)),
              std::vector<std::string>{c.name});
    EXPECT_TRUE(physics().overlapCircle({x + 1, 0}, 0.1f).empty());  // nor where it was
    steps(1);
    EXPECT_EQ(names(physics().overlapCircle({x + c.now.x, c.now.y}, 0.1f)),
              std::vector<std::string>{c.name});
    x += 10;
  }
}

TEST_F(OverlapQueryTest, BoundsOfEveryShapeKind) {
  // The expected bounds are a centre relative to the object and extents, which are half sizes.
  struct Case {
    const char* name;
    std::function<void(GameObject*)> make;
    engine::Bounds expected;
  };
  // Half the diagonal of a unit square, about 0.707: how far the default box reaches along each
  // axis once turned by 45 degrees.
  const float r2 = std::sqrt(2.0f) / 2;
  const Case cases[] = {
      {"box turned 45",
       [](GameObject* g) {
         g->addComponent<engine::BoxShape>();
         g->transform().setAngle(45);
       },
       {{0, 0}, {r2, r2}}},
      {"circle on a stretched object",
       [](GameObject* g) {
         // The stretch doubles the offset to 2. A circle stays a circle, so its default radius of
         // 0.5 grows with the larger scale to 1 in both directions.
         g->addComponent<engine::CircleShape>()->setOffset({1, 0});
         g->transform().setLocalScale({2, 1, 1});
       },
       {{2, 0}, {1, 1}}},
      {"vertical capsule",
       [](GameObject* g) {
         g->addComponent<engine::CapsuleShape>()->setSize({0.5f, 2});
       },
       {{0, 0}, {0.25f, 1}}},
      {"horizontal capsule shorter than wide",
       [](GameObject* g) {
         // The rounded ends are 1 across, more than the 0.4 of length, so the shape becomes a
         // circle of diameter 1 and its width grows to match.
         auto* c = g->addComponent<engine::CapsuleShape>();
         c->setSize({0.4f, 1});
         c->setDirection(engine::CapsuleDirection::Horizontal);
       },
       {{0, 0}, {0.5f, 0.5f}}},
      {"concave polygon",
       [](GameObject* g) {
         // The notch at (1, 1) does not show in the bounds, which are those of the full 2 x 2
         // square.
         g->addComponent<engine::PolygonShape>()->setPoints(
             {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
       },
       {{1, 1}, {1, 1}}},
      {"edge chain",
       [](GameObject* g) {
         // The points span x from -1 to 3 and y from 0 to 1, so the centre is not the object's own
         // position.
         g->addComponent<engine::EdgeShape>()->setPoints({{-1, 0}, {0, 1}, {3, 0}});
       },
       {{1, 0.5f}, {2, 0.5f}}},
  };
  float x = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = world().createObject(c.name);
    c.make(g);
    // Moved only after the shape was made, and no step follows, so the bounds must come from the
    // object's current place.
    g->transform().setPosition(Vec2{x, 0});
    const engine::Bounds b = g->getComponent<Shape>()->bounds();
    EXPECT_NEAR(b.center.x, c.expected.center.x + x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.expected.center.y, 1e-4f);
    EXPECT_NEAR(b.extents.x, c.expected.extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.expected.extents.y, 1e-4f);
    // The simulated geometry agrees: the box of the bounds finds it, a box just beyond does not.
    EXPECT_FALSE(physics().overlapBox(b.center, b.size()).empty());
    // The probe is 0.1 wide and centred 0.1 beyond the right edge, which leaves a gap of 0.05.
    // Geometry larger than the reported bounds would be caught on that side.
    EXPECT_TRUE(physics().overlapBox(b.center + Vec2{b.extents.x + 0.1f, 0}, {0.1f, 0.1f}).empty());
    x += 10;
  }
}

TEST_F(OverlapQueryTest, ConcavePolygonHasItsNotch) {
  GameObject* g = world().createObject("Notched");
  g->transform().setPosition(Vec2{50, 0});
  g->addComponent<engine::PolygonShape>()->setPoints({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
  // The notch's lowest point is at (51, 1), so a circle around y = 0.5 lies in solid material.
  EXPECT_EQ(physics().overlapCircle({51, 0.5f}, 0.1f).size(), 1u);
  EXPECT_TRUE(physics().overlapCircle({51, 1.8f}, 0.1f).empty());  // inside the notch
  // The right arm's inner edge runs from (51, 1) to (52, 2), and this centre lies on it. Together
  // with the miss above, this shows that the notch is open while its arms are there.
  EXPECT_EQ(physics().overlapCircle({51.8f, 1.8f}, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace physics_test
