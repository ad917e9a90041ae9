// Handlers may create, move, reparent and destroy objects while notifications are delivered.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/Visibility.h"
#include "engine/physics/VisibilityBox.h"
#include "engine/scene/World.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

class HandlerSafetyTest : public PhysicsFixture {
 protected:
  // Enters and exits balance for every shape still there once nothing touches any more.
  void expectBalanced(GameObject* go) {
    const ContactLog& l = log(go);
    EXPECT_EQ(l.count("TriggerEnter"), l.count("TriggerExit")) << go->name();
    EXPECT_EQ(l.count("CollisionEnter"), l.count("CollisionExit")) << go->name();
  }
};

TEST_F(HandlerSafetyTest, DestroyingEveryOtherObjectAtOnceDuringOneStep) {
  GameObject* eater = box("Eater", {0, 0}, {3, 3}, BodyKind::Kinematic, true);
  std::vector<Ref<GameObject>> food;
  for (int i = 0; i < 6; ++i) {
    food.emplace_back(
        circle("Food" + std::to_string(i), {-1 + 0.4f * i, 0}, 0.2f, BodyKind::Dynamic));
  }
  log(eater).react = [&](const std::string& event, const engine::Contact& c) {
    if (event == "TriggerEnter") world().destroyImmediate(c.otherObject);
  };
  steps(3);
  for (const auto& f : food) EXPECT_FALSE(f);
  EXPECT_EQ(log(eater).count("TriggerEnter"), 6);
  EXPECT_EQ(log(eater).count("TriggerExit"), 6);
  EXPECT_EQ(log(eater).count("TriggerStay"), 0);
  // Each exit came right after its enter.
  const auto seq = log(eater).sequence();
  for (size_t i = 0; i + 1 < seq.size(); i += 2) {
    EXPECT_EQ(seq[i].substr(0, 13), "TriggerEnter:");
    EXPECT_EQ(seq[i + 1], "TriggerExit:" + seq[i].substr(13));
  }
  EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(HandlerSafetyTest, DestroyingItselfDuringItsOwnNotification) {
  GameObject* area = box("Area", {0, 0}, {3, 3}, std::nullopt, true);
  std::vector<Ref<GameObject>> drops;
  for (int i = 0; i < 4; ++i) {
    GameObject* d = circle("Drop" + std::to_string(i), {-1 + 0.6f * i, 0}, 0.2f, BodyKind::Dynamic);
    log(d).react = [this, d](const std::string& event, const engine::Contact&) {
      if (event == "TriggerEnter") world().destroyImmediate(d);
    };
    drops.emplace_back(d);
  }
  steps(3);
  for (const auto& d : drops) EXPECT_FALSE(d);
  expectBalanced(area);
  EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(HandlerSafetyTest, DeferredDestructionAndSpawningFromHandlers) {
  GameObject* bin = box("Bin", {0, 0}, {2, 2}, std::nullopt, true);
  int spawned = 0;
  log(bin).react = [&](const std::string& event, const engine::Contact& c) {
    if (event != "TriggerEnter" || c.otherObject->name() != "Drop") return;
    world().destroy(c.otherObject);
    // Something new appears where the drop was; it takes part from the next step.
    GameObject* coin =
        circle("Coin", c.otherObject->transform().position().xy(), 0.1f, BodyKind::Dynamic);
    (void)coin;
    ++spawned;
  };
  circle("Drop", {0.2f, 0.2f}, 0.2f, BodyKind::Dynamic);
  steps(1);
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(log(bin).count("TriggerEnter", "Coin"), 0);
  steps(1);
  EXPECT_EQ(log(bin).count("TriggerExit", "Drop"), 1);
  EXPECT_EQ(log(bin).count("TriggerEnter", "Coin"), 1);
  ASSERT_NE(world().find("Coin"), nullptr);
  EXPECT_EQ(log(world().find("Coin")).count("TriggerEnter", "Bin"), 1);
}

TEST_F(HandlerSafetyTest, AddingComponentsAndMovingObjectsWhileBeingTold) {
  GameObject* area = box("Area", {0, 0}, {2, 2}, std::nullopt, true);
  GameObject* drop = circle("Drop", {0, 0}, 0.2f, BodyKind::Dynamic);
  int added = 0;
  log(drop).react = [&](const std::string& event, const engine::Contact&) {
    if (event != "TriggerEnter") return;
    // Grows the list of components being notified, and moves out of the area.
    for (int i = 0; i < 20; ++i) drop->addComponent<ContactLog>();
    added = 20;
    drop->transform().setPosition(Vec2{5, 5});
  };
  steps(1);
  EXPECT_EQ(added, 20);
  steps(1);
  EXPECT_EQ(log(area).sequence(),
            (std::vector<std::string>{"TriggerEnter:Drop", "TriggerExit:Drop"}));
  // The new components heard the exit too.
  EXPECT_EQ(drop->getComponents<ContactLog>().back()->sequence(),
            std::vector<std::string>{"TriggerExit:Area"});
}

// The pile pattern: a touched drop is carried on the farmer as a kinematic trigger, and the carried
// drops sense a bin's area on an object without a body.
TEST_F(HandlerSafetyTest, CarriedPileSensesBinArea) {
  GameObject* farmer = box("Farmer", {0, 0}, {0.6f, 0.6f}, BodyKind::Kinematic);
  GameObject* pile = box("Pile", {0, 0.8f}, {0.6f, 0.6f}, std::nullopt, true, &farmer->transform());
  GameObject* drop = circle("Drop", {1.5f, 0.8f}, 0.2f, BodyKind::Dynamic);
  GameObject* bin = box("Bin", {6, 0.8f}, {1, 1}, std::nullopt, true);
  log(pile).react = [&](const std::string& event, const engine::Contact& c) {
    if (event != "TriggerEnter" || c.otherObject != drop) return;
    drop->transform().setParent(&pile->transform(), true);
    drop->transform().setLocalPosition({0, 0.3f, 0});
    body(drop).setKind(BodyKind::Kinematic);
    body(drop).setVelocity({0, 0});
    drop->getComponent<engine::Shape>()->setTrigger(true);
  };
  body(farmer).setVelocity({2, 0});
  steps(150);  // three seconds: the farmer ends up inside the bin's area at x = 6
  ASSERT_EQ(drop->transform().parent(), &pile->transform());
  EXPECT_NEAR(drop->transform().position().x, farmer->transform().position().x, 0.05f);
  EXPECT_NEAR(body(drop).position().x, farmer->transform().position().x, 0.05f);
  // The carried drop is a kinematic trigger; the bin is a static trigger: they still meet.
  EXPECT_EQ(log(bin).count("TriggerEnter", "Drop"), 1);
  EXPECT_EQ(log(bin).count("TriggerEnter", "Pile"), 1);
  EXPECT_EQ(log(drop).count("TriggerEnter", "Bin"), 1);
  EXPECT_EQ(log(bin).count("TriggerExit"), 0);
}

TEST_F(HandlerSafetyTest, HandlersMayBringUpAnotherWorldSystem) {
  GameObject* area = box("Area", {0, 0}, {2, 2}, std::nullopt, true);
  // Systems installed after physics, as drawing and sound are in the game.
  for (int i = 0; i < 3; ++i) world().addSystem(std::make_shared<engine::WorldSystem>());
  log(area).react = [&](const std::string& event, const engine::Contact&) {
    if (event != "TriggerEnter") return;
    // The first tracked drawing creates the visibility system while physics is being stepped.
    GameObject* marker = world().createObject("Marker");
    marker->addComponent<engine::VisibilityBox>();
  };
  circle("Drop", {0, 0}, 0.2f, BodyKind::Dynamic);
  steps(3);
  ASSERT_NE(world().system<engine::Visibility>(), nullptr);
  EXPECT_EQ(world().system<engine::Visibility>()->trackedCount(), 1u);
  EXPECT_EQ(log(area).count("TriggerStay"), 2);
}

}  // namespace
}  // namespace physics_test
