/*
 * Checks when components get their life-cycle hooks and how the world creates, finds, destroys and
 * reloads objects. Recorder components write each hook to the shared journal; a test changes the
 * world or steps frames, then compares what take returns with the expected list, so both order and
 * absence of hooks are tested. Objects that must be seen to vanish are held through Ref, which
 * turns false once its target is gone. Churner and Reloader cover changes that come from inside an
 * update.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using engine::GameObject;
using scene_test::Recorder;
using testing_support::TestWorld;

namespace {

// Copies the journal before clearing it, so each expectation sees only the hooks since the last
// take. Tests also call it just to drop entries from their set-up.
std::vector<std::string> take() {
  auto out = Recorder::journal();
  Recorder::journal().clear();
  return out;
}

// Physics steps fall into frames as time adds up; tests about other hooks leave them out.
std::vector<std::string> takeWithoutFixed() {
  std::vector<std::string> out;
  for (const auto& s : take()) {
    if (s.find(".fixed") == std::string::npos) out.push_back(s);
  }
  return out;
}

// Keeps the entries that end in the given hook. The length test comes first because the
// subtraction is unsigned and would wrap for shorter text. For "P.start" and ".start" the
// comparison begins at 7 - 6 = 1.
std::vector<std::string> only(const std::vector<std::string>& all, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& s : all) {
    if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0) {
      out.push_back(s);
    }
  }
  return out;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::journal().clear(); }
  TestWorld tw;
  // Members are initialised in the order of declaration, so this must stay below tw.
  engine::World& world = tw.world();
};

TEST_F(LifecycleTest, AddingToActiveObjectAwakesAndEnablesAtOnceAndStartsNextFrame) {
  GameObject* a = world.createObject("A");
  a->addComponent<Recorder>();
  EXPECT_EQ(take(), (std::vector<std::string>{"A.awake", "A.enable"}));
  tw.step();
  // 1/60 s is less than one physics step, so no fixed update in the first frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"A.start", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, FrameOrderWithPhysicsSteps) {
  world.createObject("A")->addComponent<Recorder>();
  take();
  tw.step(1, 0.05f);  // two and a half physics steps
  EXPECT_EQ(take(),
            (std::vector<std::string>{"A.start", "A.fixed", "A.fixed", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, InstantiatedTreeCreatesEveryComponentBeforeAnyStart) {
  GameObject* proto = world.createObject("P", nullptr, false);
  proto->addComponent<Recorder>();
  // C is active in itself, but its inactive parent keeps it from waking too.
  world.createObject("C", &proto->transform(), true)->addComponent<Recorder>();
  EXPECT_TRUE(take().empty()) << "an inactive prototype runs no hook";
  world.instantiate(*proto);  // the copy keeps the prototype's inactive flag
  EXPECT_TRUE(take().empty());
  // Waking goes down the tree, and each object is awake and enabled before its child gets a turn.
  proto->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"P.awake", "P.enable", "C.awake", "C.enable"}));
  GameObject* copy = world.instantiate(*proto);
  EXPECT_EQ(copy->name(), "P(Clone)");
  EXPECT_EQ(copy->transform().child(0)->gameObject().name(), "C");
  EXPECT_EQ(take(),
            (std::vector<std::string>{"P(Clone).awake", "P(Clone).enable", "C.awake", "C.enable"}));
  tw.step();
  // Four starts: P and C of the prototype, and P(Clone) and C of the second copy. The first copy
  // is still inactive and adds none.
  EXPECT_EQ(only(take(), ".start").size(), 4u);
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationDoesNotStartAgain) {
  GameObject* a = world.createObject("A");
  a->addComponent<Recorder>();
  world.createObject("B", &a->transform())->addComponent<Recorder>();
  // Lets both components start now, so a second start after reactivation would show up in the last
  // list.
  tw.step();
  take();
  a->setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.disable", "B.disable"}));
  tw.step();
  EXPECT_TRUE(take().empty()) << "inactive objects get no updates";
  a->setActive(true);
  tw.step();
  EXPECT_EQ(takeWithoutFixed(), (std::vector<std::string>{"A.enable", "B.enable", "A.update",
                                                          "B.update", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
  GameObject* a = world.createObject("A", nullptr, false);
  auto* r = a->addComponent<Recorder>();
  r->setEnabled(false);
  a->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.awake"})) << "awake runs even when disabled";
  tw.step();
  EXPECT_TRUE(take().empty()) << "a disabled component is not started";
  // Enabling brings the enable hook at once, but the start held back so far comes with the next
  // frame.
  r->setEnabled(true);
  tw.step();
  EXPECT_EQ(takeWithoutFixed(),
            (std::vector<std::string>{"A.enable", "A.start", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  GameObject* a = world.createObject("A");
  a->addComponent<Recorder>();
  GameObject* b = world.createObject("B", &a->transform());
  b->addComponent<Recorder>();
  engine::Ref<GameObject> ra(a), rb(b);
  tw.step();
  take();
  world.destroy(a);
  EXPECT_TRUE(ra) << "still there until the frame ends";
  EXPECT_EQ(world.find("A"), a);
  // The doomed objects still get this frame's updates. Then the whole subtree is disabled before
  // anything in it is destroyed, parent before child in both rounds.
  tw.step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(world.find("A"), nullptr);
  EXPECT_EQ(takeWithoutFixed(),
            (std::vector<std::string>{"A.update", "B.update", "A.late", "B.late", "A.disable",
                                      "B.disable", "A.destroy", "B.destroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
  GameObject* a = world.createObject("A");
  engine::Ref<GameObject> ra(a);
  world.destroy(a, 0.5f);
  // After 0.4 s of the 0.5 s delay the object still lives; the next run brings the total to 0.6 s.
  tw.run(0.4f);
  EXPECT_TRUE(ra);
  tw.run(0.2f);
  EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject* a = world.createObject("A");
  auto* r = a->addComponent<Recorder>();
  engine::Ref<Recorder> rr(r);
  tw.step();
  take();
  // Given a component instead of an object, destroy removes that alone, again at the end of the
  // frame.
  world.destroy(r);
  tw.step();
  EXPECT_FALSE(rr);
  EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.find("A"), a);
}

// A component that destroys and creates objects from inside its own update.
class Churner : public engine::Component {
 public:
  int spawned = 0;

 protected:
  // Each frame dooms the object spawned by the frame before and makes a new one with the same tag.
  // Destruction is deferred, so for the rest of the frame both exist.
  void update() override {
    for (engine::GameObject* go : world().findGameObjectsWithTag("Doomed")) world().destroy(go);
    engine::GameObject* n = world().createObject("Spawn" + std::to_string(spawned++));
    n->setTag("Doomed");
    n->addComponent<Recorder>();
  }
};

TEST_F(LifecycleTest, CreatingAndDestroyingDuringUpdatesIsSafe) {
  world.createObject("Churn")->addComponent<Churner>();
  tw.step(20);
  EXPECT_EQ(world.findGameObjectsWithTag("Doomed").size(), 1u);
  // Twenty frames spawn 20 objects and destroy 19, which leaves the newest one and "Churn" itself.
  EXPECT_EQ(world.objectCount(), 2u);
}

TEST_F(LifecycleTest, FocusAfterPendingStartsAndQuitToEveryActiveComponent) {
  world.createObject("A")->addComponent<Recorder>();
  world.createObject("Off", nullptr, false)->addComponent<Recorder>();
  take();
  // The focus change is reported before the frame, yet A has not started, so its start has to come
  // first.
  tw.focus(true);
  tw.step();
  auto j = take();
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "A.start");
  EXPECT_EQ(j[1], "A.focus+");
  tw.quit();
  // The component on the inactive object is not told, so the list has a single entry.
  EXPECT_EQ(take(), (std::vector<std::string>{"A.quit"}));
}

TEST_F(LifecycleTest, FindsByNamePathTagAndType) {
  GameObject* canvas = world.createObject("Canvas");
  GameObject* popup = world.createObject("StorePopup", &canvas->transform());
  popup->setTag("Popup");
  popup->addComponent<Recorder>();
  GameObject* hidden = world.createObject("Hidden", nullptr, false);
  hidden->addComponent<Recorder>();
  EXPECT_EQ(world.find("StorePopup"), popup);
  EXPECT_EQ(world.find("Canvas/StorePopup"), popup);
  EXPECT_EQ(world.find("Hidden"), nullptr) << "inactive objects are not found by name";
  EXPECT_EQ(world.findWithTag("Popup"), popup);
  EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u);
  // The flag set to true makes the search take in inactive objects, which adds the one on
  // "Hidden".
  EXPECT_EQ(world.findObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(canvas->getComponentInChildren<Recorder>(), popup->getComponent<Recorder>());
  // The search upward begins with the object itself, not with its parent.
  EXPECT_EQ(popup->getComponentInParent<Recorder>(), popup->getComponent<Recorder>());
}

TEST_F(LifecycleTest, SceneReloadKeepsPersistentObjectsAndStaticState) {
  // A static local can be used in the lambda without a capture. It keeps its value between runs in
  // one process, hence the reset to 0.
  static int builds = 0;
  builds = 0;
  world.setSceneSource([](engine::World& w, const std::string& name) {
    ++builds;
    w.createObject(name + "Root")->addComponent<Recorder>();
    return true;
  });
  world.loadScene("Farm");
  GameObject* keeper = world.createObject("Keeper");
  // Without this mark the keeper would go with the scene when it is reloaded.
  world.markPersistent(keeper);
  engine::Ref<GameObject> oldRoot(world.find("FarmRoot"));
  tw.step();
  take();
  world.reloadScene();  // outside a frame: at once
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(oldRoot);
  EXPECT_NE(world.find("FarmRoot"), nullptr);
  EXPECT_EQ(world.find("Keeper"), keeper);
  // The old scene is fully torn down before its source builds the new one. The keeper has no
  // Recorder and so leaves no entry.
  EXPECT_EQ(take(), (std::vector<std::string>{"FarmRoot.disable", "FarmRoot.destroy",
                                              "FarmRoot.awake", "FarmRoot.enable"}));
}

// Asks for a reload from inside a frame; it happens once the frame is over.
class Reloader : public engine::Component {
 protected:
  void update() override { world().reloadScene(); }
};

TEST_F(LifecycleTest, SceneReloadInsideAFrameHappensAtItsEnd) {
  int builds = 0;
  world.setSceneSource([&builds](engine::World& w, const std::string&) {
    ++builds;
    // Only the first build gets a Reloader; were it in the second too, each later frame would
    // reload again. R missing after the step shows that the old scene is gone.
    if (builds == 1) w.createObject("R")->addComponent<Reloader>();
    return true;
  });
  world.loadScene("S");
  tw.step();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(world.find("R"), nullptr);
}

}  // namespace
