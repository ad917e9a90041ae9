// Enter, stay and exit over scripted motions, and the ways a contact ends early.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::Vec2;

// Both parties of a contact keep their own log, so the helper below reads the mover's and the
// area's in turn and holds them to the same pattern.
class ContactSequenceTest : public PhysicsFixture {
 protected:
  // Runs until the mover has gone past, then checks the enter/stay/exit pattern on both sides.
  void expectOnePass(GameObject* mover, GameObject* area, const std::string& kind) {
    // At the 0.02 s step this is five seconds, enough for the slowest caller: at speed 1 from x =
    // -2 it ends near x = 3, well past an area that stops at 0.5.
    steps(250);
    for (GameObject* side : {mover, area}) {
      SCOPED_TRACE(side->name());
      const ContactLog& l = log(side);
      // Exactly one enter and one exit must be present before first() is dereferenced below.
      ASSERT_EQ(l.count(kind + "Enter"), 1);
      ASSERT_EQ(l.count(kind + "Exit"), 1);
      const uint64_t in = l.first(kind + "Enter")->step;
      const uint64_t out = l.first(kind + "Exit")->step;
      // The strict order also keeps the unsigned out - in - 1 from wrapping. Enter at step 70 and
      // exit at step 130 would leave 59 stays.
      ASSERT_LT(in, out);
      // One stay for every step strictly between, and nothing else.
      EXPECT_EQ(static_cast<uint64_t>(l.count(kind + "Stay")), out - in - 1);
      // The 2 stands for the enter and the exit, so an event of the other family, such as a
      // collision during a trigger pass, breaks the sum.
      EXPECT_EQ(static_cast<int>(l.entries.size()), l.count(kind + "Stay") + 2);
      for (const auto& e : l.entries) {
        // The count alone would accept a stay logged before the enter or after the exit, so each
        // one's step is checked too.
        if (e.event == kind + "Stay") {
          EXPECT_GT(e.step, in);
          EXPECT_LT(e.step, out);
        }
      }
    }
  }
};

// The pile is 0.2 wide and the area's left edge is at -0.5, so they meet when the pile's centre is
// at -0.6. That is 1.4 units of travel, about 70 steps at 0.02 per step.
TEST_F(ContactSequenceTest, KinematicBoxThroughStaticArea) {
  GameObject* area = box("Bin", {0, 0}, {1, 1}, std::nullopt, true);
  GameObject* pile = box("Pile", {-2, 0}, {0.2f, 0.2f}, BodyKind::Kinematic, false);
  body(pile).setVelocity({1, 0});
  expectOnePass(pile, area, "Trigger");
  // It began touching as its right edge reached the area's left edge.
  const auto* enter = log(pile).first("TriggerEnter");
  // With speed 1, the step number times kStep is the distance travelled from -2. The tolerance of
  // 0.05 allows about two and a half steps either way.
  EXPECT_NEAR(-2 + enter->step * kStep, -0.6f, 0.05f);
  EXPECT_EQ(enter->contact.otherShape, area->getComponent<engine::BoxShape>());
}

TEST_F(ContactSequenceTest, DynamicCircleThroughStaticArea) {
  GameObject* area = box("Plot", {0, 0}, {1, 1}, std::nullopt, true);
  GameObject* drop = circle("Drop", {0, -2}, 0.1f, BodyKind::Dynamic);
  body(drop).setVelocity({0, 1.5f});
  expectOnePass(drop, area, "Trigger");
}

// Neither side is dynamic and both are triggers, yet they must still report each other. The circle
// spans y from 0.05 to 0.55, so it crosses the box off centre.
TEST_F(ContactSequenceTest, KinematicTriggerPassesKinematicTrigger) {
  GameObject* still = box("Still", {0, 0}, {1, 1}, BodyKind::Kinematic, true);
  GameObject* moving = circle("Moving", {-3, 0.3f}, 0.25f, BodyKind::Kinematic, true);
  body(moving).setVelocity({2, 0});
  expectOnePass(moving, still, "Trigger");
}

TEST_F(ContactSequenceTest, DynamicBodyBumpsIntoWallAndSlidesAway) {
  GameObject* wall = box("Wall", {0, 0}, {1, 4}, std::nullopt);
  GameObject* ball = circle("Ball", {-2, 0}, 0.25f, BodyKind::Dynamic);
  body(ball).setVelocity({3, 0});
  // Stepping singly stops the loop on the very step of the enter, which makes the stay count
  // further down exact. Contact is due after 1.25 units at 0.06 per step, about 21 steps, so 60 is
  // only a limit.
  for (int i = 0; i < 60 && log(ball).count("CollisionEnter") == 0; ++i) steps(1);
  ASSERT_EQ(log(ball).count("CollisionEnter", "Wall"), 1);
  EXPECT_EQ(log(wall).count("CollisionEnter", "Ball"), 1);
  const auto* hit = log(ball).first("CollisionEnter");
  // A circle meets a flat face in a single point, which lies on the wall's left face at x = -0.5.
  EXPECT_EQ(hit->contact.pointCount, 1);
  EXPECT_NEAR(hit->contact.firstPoint().x, -0.5f, 0.02f);
  // Without bounce it rests against the wall: stays every step until pulled away.
  steps(10);
  EXPECT_EQ(log(ball).count("CollisionStay"), 10);
  // Resting, the ball's centre is near -0.75. Five steps at 0.06 take it to about -1.05, beyond
  // the -0.8 checked below.
  body(ball).setVelocity({-3, 0});
  steps(5);
  EXPECT_EQ(log(ball).count("CollisionExit", "Wall"), 1);
  EXPECT_EQ(log(wall).count("CollisionExit", "Ball"), 1);
  EXPECT_LT(body(ball).position().x, -0.8f);
}

// Every way of taking a touching shape away ends the contact at once, for both sides.
TEST_F(ContactSequenceTest, ContactEndsWhenEitherSideGoes) {
  using Leave = std::function<void(engine::World&, GameObject*)>;
  // Each entry is applied to the duck while it touches the area. The two parent cases act on the
  // holder instead, so the duck must go along with what is above it.
  const std::pair<const char*, Leave> cases[] = {
      {"shape disabled",
       [](engine::World&, GameObject* g) { g->getComponent<engine::Shape>()->setEnabled(false); }},
      {"object deactivated", [](engine::World&, GameObject* g) { g->setActive(false); }},
      {"body disabled",
       [](engine::World&, GameObject* g) { g->getComponent<engine::Body>()->setEnabled(false); }},
      {"body not simulated",
       [](engine::World&, GameObject* g) { g->getComponent<engine::Body>()->setSimulated(false); }},
      {"object destroyed now", [](engine::World& w, GameObject* g) { w.destroyImmediate(g); }},
      {"parent deactivated",
       [](engine::World&, GameObject* g) {
         g->transform().parent()->gameObject().setActive(false);
       }},
      {"parent destroyed now",
       [](engine::World& w, GameObject* g) {
         w.destroyImmediate(&g->transform().parent()->gameObject());
       }},
  };
  for (const auto& [name, leave] : cases) {
    SCOPED_TRACE(name);
    GameObject* holder = world().createObject("Holder");
    // One case destroys the holder, after which the raw pointer dangles. The reference tests false
    // then, and the cleanup at the end of the round depends on that.
    const engine::Ref<GameObject> holderRef(holder);
    GameObject* area = box("Area", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* duck =
        box("Duck", {0.5f, 0}, {0.5f, 0.5f}, BodyKind::Dynamic, false, &holder->transform());
    // The first step gives the enter and the second the single stay counted below.
    steps(2);
    ASSERT_EQ(log(area).count("TriggerEnter", "Duck"), 1);
    std::vector<std::string> heardByDuck;
    // The duck's own log is gone after the cases that destroy it, so what it hears is copied into
    // a vector that outlives it.
    log(duck).react = [&heardByDuck](const std::string& event, const engine::Contact& c) {
      heardByDuck.push_back(event + ":" + c.otherObject->name());
    };
    // No step runs between this call and the next two checks, so the exits have to be delivered
    // inside the call itself.
    leave(world(), duck);
    EXPECT_EQ(log(area).count("TriggerExit", "Duck"), 1);
    EXPECT_EQ(heardByDuck, std::vector<std::string>{"TriggerExit:Area"});
    // Further steps must not report the same exit a second time.
    steps(3);
    EXPECT_EQ(log(area).count("TriggerExit", "Duck"), 1);
    EXPECT_EQ(log(area).count("TriggerStay"), 1);  // only the one step before it went
    EXPECT_EQ(physics().contactCount(), 0u);
    // Every round builds at the origin, so the area and the holder, with any duck still under it,
    // are removed before the next one.
    world().destroyImmediate(area);
    if (holderRef) world().destroyImmediate(holderRef.get());
  }
}

TEST_F(ContactSequenceTest, StaysComeEveryPhysicsStepNotEveryFrame) {
  GameObject* area = box("Area", {0, 0}, {2, 2}, std::nullopt, true);
  circle("Drop", {0, 0}, 0.2f, BodyKind::Dynamic);
  // One frame lasts about 0.0167 s, less than the 0.02 s step. That time is carried over: 121
  // frames make 2.0167 s, which holds 100 whole steps.
  tw.step(1, 1.0f / 60);  // no step due yet
  EXPECT_TRUE(log(area).entries.empty());
  const uint64_t before = engine::Time::fixedStepCount();
  tw.step(120, 1.0f / 60);  // two seconds of frames: 100 physics steps
  const uint64_t stepped = engine::Time::fixedStepCount() - before;
  EXPECT_EQ(stepped, 100u);
  EXPECT_EQ(log(area).count("TriggerEnter"), 1);
  // The first step is the enter, so 100 steps leave 99 stays.
  EXPECT_EQ(static_cast<uint64_t>(log(area).count("TriggerStay")), stepped - 1);
}

TEST_F(ContactSequenceTest, DeferredDestructionEndsContactAtTheEndOfTheFrame) {
  GameObject* area = box("Area", {0, 0}, {2, 2}, std::nullopt, true);
  GameObject* drop = circle("Drop", {0, 0}, 0.2f, BodyKind::Dynamic);
  steps(1);
  world().destroy(drop);
  EXPECT_EQ(log(area).count("TriggerExit"), 0);  // still there until the frame ends
  // Physics runs before the frame's end, so this step still yields one stay, and only then does
  // the destruction bring the exit.
  steps(1);
  EXPECT_EQ(log(area).count("TriggerExit", "Drop"), 1);
  EXPECT_EQ(log(area).count("TriggerStay", "Drop"), 1);
  EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(ContactSequenceTest, ComesBackAfterBeingSwitchedOffAndOn) {
  GameObject* area = box("Area", {0, 0}, {2, 2}, std::nullopt, true);
  GameObject* drop = circle("Drop", {0, 0}, 0.2f, BodyKind::Dynamic);
  steps(1);
  drop->setActive(false);
  steps(2);
  drop->setActive(true);
  steps(1);
  // There is no stay, because the drop is present for one step each time. Coming back counts as a
  // new contact, not as the old one continued.
  EXPECT_EQ(log(area).sequence(), (std::vector<std::string>{"TriggerEnter:Drop", "TriggerExit:Drop",
                                                            "TriggerEnter:Drop"}));
}

}  // namespace
}  // namespace physics_test
