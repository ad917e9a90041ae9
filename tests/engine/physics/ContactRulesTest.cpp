// Which notifications two overlapping shapes produce, by body kind and trigger flag, and which
// layers meet.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/math/Vec2.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/EdgeShape.h"
#include "engine/physics/PolygonShape.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::Vec2;

// What both sides of a pair should hear. One value is enough for a row because the expectation is
// the same for each side.
enum class Heard { Nothing, Trigger, Collision };

struct Side {
  const char* code;  // "D" dynamic, "K" kinematic, "S" static body, "-" no body; "t" = trigger
  std::optional<BodyKind> kind() const {
    switch (code[0]) {
      case 'D':
        return BodyKind::Dynamic;
      case 'K':
        return BodyKind::Kinematic;
      case 'S':
        return BodyKind::Static;
      // No value means the shape gets no body at all, which is a different case from a body of
      // static kind.
      default:
        return std::nullopt;
    }
  }
  // Reading code[1] is valid for one-letter codes too: it is then the string's terminating zero,
  // which is not 't'.
  bool trigger() const { return code[1] == 't'; }
};

// If only one side is a trigger, it is always a. The four carriers therefore give 10 solid pairs,
// 16 with one trigger and 10 with two, and a new body kind needs rows in all three groups.
struct Row {
  Side a, b;
  Heard heard;
};

constexpr Heard N = Heard::Nothing;
constexpr Heard T = Heard::Trigger;
constexpr Heard C = Heard::Collision;

// Solid pairs collide when one body is dynamic. A trigger senses every shape, whatever carries
// it, unless neither side can move (two static shapes never meet).
const Row kRows[] = {
    {{"D"}, {"D"}, C},   {{"D"}, {"K"}, C},   {{"D"}, {"S"}, C},   {{"D"}, {"-"}, C},
    {{"K"}, {"K"}, N},   {{"K"}, {"S"}, N},   {{"K"}, {"-"}, N},   {{"S"}, {"S"}, N},
    {{"S"}, {"-"}, N},   {{"-"}, {"-"}, N},

    {{"Dt"}, {"D"}, T},  {{"Dt"}, {"K"}, T},  {{"Dt"}, {"S"}, T},  {{"Dt"}, {"-"}, T},
    {{"Kt"}, {"D"}, T},  {{"Kt"}, {"K"}, T},  {{"Kt"}, {"S"}, T},  {{"Kt"}, {"-"}, T},
    {{"St"}, {"D"}, T},  {{"St"}, {"K"}, T},  {{"St"}, {"S"}, N},  {{"St"}, {"-"}, N},
    {{"-t"}, {"D"}, T},  {{"-t"}, {"K"}, T},  {{"-t"}, {"S"}, N},  {{"-t"}, {"-"}, N},

    {{"Dt"}, {"Dt"}, T}, {{"Dt"}, {"Kt"}, T}, {{"Dt"}, {"St"}, T}, {{"Dt"}, {"-t"}, T},
    {{"Kt"}, {"Kt"}, T}, {{"Kt"}, {"St"}, T}, {{"Kt"}, {"-t"}, T}, {{"St"}, {"St"}, N},
    {{"St"}, {"-t"}, N}, {{"-t"}, {"-t"}, N},
};

class ContactRulesTest : public PhysicsFixture {};

TEST_F(ContactRulesTest, BodyKindsAndTriggersDecideWhatIsHeard) {
  struct Made {
    const Row* row;
    GameObject* a;
    GameObject* b;
  };
  std::vector<Made> made;
  float x = 0;
  for (const Row& row : kRows) {
    GameObject* a = box("A", {x, 0}, {1, 1}, row.a.kind(), row.a.trigger());
    // Offset by (0.5, 0.25), the unit boxes overlap from the start by 0.5 by 0.75, so no motion is
    // needed for them to meet.
    GameObject* b = box("B", {x + 0.5f, 0.25f}, {1, 1}, row.b.kind(), row.b.trigger());
    made.push_back({&row, a, b});
    // Pairs stand 10 apart and are only 1.5 wide, so all rows share one world and one step without
    // touching each other.
    x += 10;
  }
  steps(1);
  for (const Made& m : made) {
    SCOPED_TRACE(std::string(m.row->a.code) + " with " + m.row->b.code);
    const int expectTrigger = m.row->heard == T ? 1 : 0;
    const int expectCollision = m.row->heard == C ? 1 : 0;
    for (GameObject* side : {m.a, m.b}) {
      const ContactLog& l = log(side);
      const char* other = side == m.a ? "B" : "A";
      EXPECT_EQ(l.count("TriggerEnter", other), expectTrigger) << side->name();
      EXPECT_EQ(l.count("CollisionEnter", other), expectCollision) << side->name();
      // The total rules out extra events: a colliding pair must not also report a trigger, and a
      // silent pair must have an empty log.
      EXPECT_EQ(static_cast<int>(l.entries.size()), expectTrigger + expectCollision)
          << side->name();
    }
  }
}

TEST_F(ContactRulesTest, EachSideIsToldAboutTheOther) {
  GameObject* mover = box("Mover", {0, 0}, {1, 1}, BodyKind::Dynamic);
  // The wall's left face is at x = 0.4 and the mover's right face at 0.5, so they overlap by 0.1
  // before the first step.
  GameObject* wall = box("Wall", {0.9f, 0}, {1, 1}, std::nullopt);
  steps(1);
  const ContactLog::Entry* m = log(mover).first("CollisionEnter");
  const ContactLog::Entry* w = log(wall).first("CollisionEnter");
  ASSERT_NE(m, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(m->contact.otherObject, wall);
  EXPECT_EQ(m->contact.otherShape, wall->getComponent<engine::BoxShape>());
  EXPECT_EQ(m->contact.shape, mover->getComponent<engine::BoxShape>());
  EXPECT_EQ(m->contact.otherBody, nullptr);  // the wall is static
  EXPECT_EQ(w->contact.otherBody, &body(mover));
  // The wall's left face: two points on x = 0.4 and normals that point at the other side.
  ASSERT_EQ(m->contact.pointCount, 2);
  // The tolerances accept points anywhere in the overlap, x from 0.4 to 0.5, and within the boxes'
  // half height of 0.5.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(m->contact.points[static_cast<size_t>(i)].x, 0.45f, 0.06f);
    EXPECT_LE(std::abs(m->contact.points[static_cast<size_t>(i)].y), 0.51f);
  }
  // Each side gets the normal pointing away from itself, so the two logs hold opposite signs for
  // the same contact.
  EXPECT_NEAR(m->contact.normal.x, 1, 1e-4f);
  EXPECT_NEAR(w->contact.normal.x, -1, 1e-4f);
  EXPECT_EQ(w->contact.pointCount, 2);
}

TEST_F(ContactRulesTest, RelativeVelocityIsTheOtherMinusThisSide) {
  GameObject* a = circle("A", {0, 0}, 0.5f, BodyKind::Kinematic, true);
  GameObject* b = circle("B", {3, 0}, 0.5f, BodyKind::Kinematic, true);
  body(a).setVelocity({10, 0});
  body(b).setVelocity({-5, 0});
  // The gap of 2 closes at 15 units per second, about 7 steps of 0.02 s. The bound of 20 makes a
  // missed contact fail at the assertions below instead of looping forever.
  for (int i = 0; i < 20 && log(a).count("TriggerEnter") == 0; ++i) steps(1);
  const ContactLog::Entry* ea = log(a).first("TriggerEnter");
  const ContactLog::Entry* eb = log(b).first("TriggerEnter");
  ASSERT_NE(ea, nullptr);
  ASSERT_NE(eb, nullptr);
  // For A it is -5 - 10 = -15, for B it is 10 - (-5) = 15.
  EXPECT_NEAR(ea->contact.relativeVelocity.x, -15, 1e-3f);
  EXPECT_NEAR(eb->contact.relativeVelocity.x, 15, 1e-3f);
  // Trigger contacts carry no contact points, unlike the solid ones above.
  EXPECT_EQ(ea->contact.pointCount, 0);
}

TEST_F(ContactRulesTest, LayerMatrixKeepsLayersApartAndCanChangeWhileTouching) {
  GameObject* drop = box("Drop", {0, 0}, {1, 1}, BodyKind::Dynamic, true);
  GameObject* plot = box("Plot", {0.2f, 0}, {1, 1}, std::nullopt, true);
  drop->setLayer(3);
  plot->setLayer(5);
  // Set as (3, 5) and asked as (5, 3): the rule has no direction. It is in place before the first
  // step, so the overlapping boxes never begin a contact.
  physics().setLayersInteract(3, 5, false);
  EXPECT_FALSE(physics().layersInteract(5, 3));
  steps(2);
  EXPECT_TRUE(log(drop).entries.empty());

  // Allowing the pair again while the boxes overlap must start the contact on the next step,
  // without them having to part and meet again.
  physics().setLayersInteract(3, 5, true);
  steps(1);
  EXPECT_EQ(log(drop).count("TriggerEnter", "Plot"), 1);

  // Moving the object to a layer that does not meet the other ends the contact.
  physics().setLayersInteract(3, 7, false);
  plot->setLayer(7);
  steps(1);
  EXPECT_EQ(log(drop).count("TriggerExit", "Plot"), 1);
  EXPECT_EQ(log(plot).count("TriggerExit", "Drop"), 1);
  // Layers outside 0..31 behave as layer 0.
  EXPECT_TRUE(physics().layersInteract(-4, 40));
}

TEST_F(ContactRulesTest, NotificationsReachTheShapesObjectAndItsBodysObject) {
  GameObject* duck = circle("Duck", {0, 0}, 0.2f, BodyKind::Dynamic);
  GameObject* beak = box("Beak", {0.4f, 0}, {0.2f, 0.2f}, std::nullopt, true, &duck->transform());
  // The duck's circle ends at x = 0.2, the beak covers 0.3 to 0.5 and the seed 0.4 to 0.5, so only
  // the beak touches the seed.
  GameObject* seed = box("Seed", {0.45f, 0}, {0.1f, 0.1f}, std::nullopt);
  steps(1);
  // The beak's trigger is the duck's too; the duck's own circle does not reach the seed.
  ASSERT_EQ(log(duck).sequence(), std::vector<std::string>{"TriggerEnter:Seed"});
  EXPECT_EQ(log(duck).first("TriggerEnter")->contact.shape, beak->getComponent<engine::Shape>());
  // The exact sequence also shows that the beak and the duck's circle, which share a body, report
  // nothing about each other.
  EXPECT_EQ(log(beak).sequence(), std::vector<std::string>{"TriggerEnter:Seed"});
  // The seed is told the name of the shape's own object, Beak, while otherBody is the duck's body
  // further up. Handlers that want the whole animal must go through the body.
  EXPECT_EQ(log(seed).sequence(), std::vector<std::string>{"TriggerEnter:Beak"});
  EXPECT_EQ(log(seed).first("TriggerEnter")->contact.otherBody, &body(duck));
}

TEST_F(ContactRulesTest, EveryShapeKindCollides) {
  using Make = std::function<void(GameObject*)>;
  const std::pair<const char*, Make> kinds[] = {
      {"box",
       [](GameObject* g) {
         g->addComponent<engine::BoxShape>()->setSize({0.4f, 2});
       }},
      {"circle", [](GameObject* g) { g->addComponent<engine::CircleShape>()->setRadius(0.3f); }},
      {"capsule",
       [](GameObject* g) {
         g->addComponent<engine::CapsuleShape>()->setSize({0.4f, 2});
       }},
      {"polygon",
       [](GameObject* g) {
         // The point at {0, 0} cuts a notch into the right side, so the outline is concave. The
         // right ball flies into that notch and must still be stopped, with a single Enter.
         g->addComponent<engine::PolygonShape>()->setPoints(
             {{-0.2f, -1}, {0.2f, -1}, {0, 0}, {0.2f, 1}, {-0.2f, 1}});
       }},
      {"fence line",
       [](GameObject* g) {
         g->addComponent<engine::EdgeShape>()->setPoints({{0, -1}, {0, 1}});
       }},
  };
  float y = 0;
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    GameObject* obstacle = world().createObject(name);
    obstacle->transform().setPosition(Vec2{0, y});
    make(obstacle);
    // This object is built by hand, so it needs its own log for the checks below.
    obstacle->addComponent<ContactLog>();
    // One ball from each side: a drawn line stops both.
    GameObject* left = circle("Left", {-1.5f, y}, 0.2f, BodyKind::Dynamic);
    GameObject* right = circle("Right", {1.5f, y}, 0.2f, BodyKind::Dynamic);
    body(left).setVelocity({3, 0});
    body(right).setVelocity({-3, 0});
    // Forty steps are 0.8 s, in which an unhindered ball at speed 3 covers 2.4 and would end 0.9
    // beyond the centre. The sign of x therefore tells whether the obstacle held.
    steps(40);
    EXPECT_EQ(log(obstacle).count("CollisionEnter", "Left"), 1);
    EXPECT_EQ(log(obstacle).count("CollisionEnter", "Right"), 1);
    EXPECT_LT(left->transform().position().x, 0);
    EXPECT_GT(right->transform().position().x, 0);
    ASSERT_NE(log(left).first("CollisionEnter"), nullptr);
    EXPECT_GE(log(left).first("CollisionEnter")->contact.pointCount, 1);
    y += 10;
  }
}

}  // namespace
}  // namespace physics_test
