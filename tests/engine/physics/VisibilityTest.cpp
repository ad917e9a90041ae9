// Objects told when they come into and go out of the camera's view rectangle.
#include <gtest/gtest.h>

#include "ContactLog.h"
#include "engine/physics/Visibility.h"
#include "engine/physics/VisibilityBox.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

namespace physics_test {
namespace {

using engine::GameObject;
using engine::Vec2;

class VisibilityTest : public ::testing::Test {
 protected:
  GameObject* drawn(const std::string& name, Vec2 pos, Vec2 size = {1, 1}) {
    GameObject* go = tw.world().createObject(name);
    go->transform().setPosition(pos);
    go->addComponent<ContactLog>();
    go->addComponent<engine::VisibilityBox>()->setSize(size);
    return go;
  }
  engine::Visibility& visibility() { return engine::Visibility::of(tw.world()); }
  static std::vector<std::string> heard(GameObject* go) {
    return go->getComponent<ContactLog>()->sequence();
  }
  testing_support::TestWorld tw;
};

TEST_F(VisibilityTest, NothingIsSeenUntilTheCameraGivesItsView) {
  GameObject* duck = drawn("Duck", {0, 0});
  // Steps alone report nothing: with no view rectangle there is nothing to be inside of.
  tw.step(3);
  EXPECT_TRUE(heard(duck).empty());
  visibility().setViewRect({{0, 0}, {5, 5}});
  tw.step(3);
  EXPECT_EQ(heard(duck), std::vector<std::string>{"Visible"});
  EXPECT_TRUE(visibility().isVisible(*duck->getComponent<engine::VisibilityBox>()));
}

TEST_F(VisibilityTest, MovingAcrossTheViewEdge) {
  // The rectangle is given as centre and half-size, so this view spans x -5..5 and y -3..3.
  visibility().setViewRect({{0, 0}, {5, 3}});
  GameObject* duck = drawn("Duck", {8, 0});
  GameObject* plot = drawn("Plot", {0, 0});
  tw.step(1);
  EXPECT_TRUE(heard(duck).empty());
  EXPECT_EQ(heard(plot), std::vector<std::string>{"Visible"});
  // Half a unit wide each side: it is seen as soon as its edge reaches the view's edge.
  duck->transform().setPosition(Vec2{5.6f, 0});
  // The duck's near edge is at 5.6 - 0.5 = 5.1, just outside.
  tw.step(1);
  EXPECT_TRUE(heard(duck).empty());
  duck->transform().setPosition(Vec2{5.5f, 0});
  // Now the edge is at 5.5 - 0.5 = 5, and touching counts as seen.
  tw.step(1);
  EXPECT_EQ(heard(duck), std::vector<std::string>{"Visible"});
  // Handlers hear changes only, so five more steps in view must add nothing to the log.
  tw.step(5);
  // The duck's top is now at -4 + 0.5 = -3.5, below the view's lower edge at -3.
  duck->transform().setPosition(Vec2{0, -4});
  tw.step(1);
  EXPECT_EQ(heard(duck), (std::vector<std::string>{"Visible", "Invisible"}));
  // The camera moves instead of the object.
  visibility().setViewRect({{0, -4}, {5, 3}});
  // The view now spans y -7..-1: the duck at -4 is inside, while the plot, reaching down to -0.5,
  // has dropped out.
  tw.step(1);
  EXPECT_EQ(heard(duck), (std::vector<std::string>{"Visible", "Invisible", "Visible"}));
  EXPECT_EQ(heard(plot), (std::vector<std::string>{"Visible", "Invisible"}));
}

TEST_F(VisibilityTest, SwitchingOffWhileSeenTellsItIsNoLongerSeen) {
  visibility().setViewRect({{0, 0}, {5, 5}});
  GameObject* duck = drawn("Duck", {0, 0});
  tw.step(1);
  duck->setActive(false);
  // No step has run since the switch: the farewell comes from within setActive, and the box is no
  // longer tracked.
  EXPECT_EQ(heard(duck), (std::vector<std::string>{"Visible", "Invisible"}));
  EXPECT_EQ(visibility().trackedCount(), 0u);
  duck->setActive(true);
  // Coming back is different: the box is looked at again in the next step.
  tw.step(1);
  EXPECT_EQ(heard(duck), (std::vector<std::string>{"Visible", "Invisible", "Visible"}));
}

TEST_F(VisibilityTest, HandlersMayDestroyAndCreateDrawnObjects) {
  visibility().setViewRect({{0, 0}, {5, 5}});
  // These handles turn false once their object is destroyed, which the check after the step relies
  // on; raw pointers could not tell.
  std::vector<engine::Ref<GameObject>> ducks;
  for (int i = 0; i < 5; ++i)
    ducks.emplace_back(drawn("Duck" + std::to_string(i), {0, static_cast<float>(i)}));
  int spawned = 0;
  for (auto& d : ducks) {
    GameObject* go = d.get();
    // Each duck, on being seen, destroys itself and leaves an egg, so the set of boxes changes
    // while the pass is going through it.
    go->getComponent<ContactLog>()->react = [this, go, &spawned](const std::string& event,
                                                                 const engine::Contact&) {
      if (event != "Visible") return;
      // This closure goes with the object: keep what is needed afterwards on the stack.
      auto* test = this;
      int& count = spawned;
      test->tw.world().destroyImmediate(go);
      // An egg gets no reaction of its own, so the chain ends at one egg per duck.
      test->drawn("Egg", {1, 1});
      ++count;
    };
  }
  tw.step(1);
  for (auto& d : ducks) EXPECT_FALSE(d);
  EXPECT_EQ(spawned, 5);
  // The eggs made during the pass were looked at in it too.
  EXPECT_EQ(visibility().trackedCount(), 5u);
  // With the ducks gone the world holds only eggs, and each must have been told exactly once.
  for (GameObject* egg : tw.world().allObjects())
    EXPECT_EQ(heard(egg), std::vector<std::string>{"Visible"});
}

}  // namespace
}  // namespace physics_test
