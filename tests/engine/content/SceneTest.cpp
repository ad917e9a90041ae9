/*
 * Tests whole scenes: loading, reloading from inside and outside a frame, and coping with missing
 * or faulty files. The fixture writes a scene and a template, then installs the scene manager with
 * that content in a fresh world. The tests read the outcome from the world, from the event list
 * that Probe fills and from the creation counter in Keeper.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFolder.h"
#include "Probe.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

using engine::GameObject;

namespace content_test {
namespace {

// Members are destroyed in reverse order, so the world goes before the content folder it was
// loaded from.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.write("Prefabs/Crop.json", R"({"kind": "Template", "root": {"name": "Crop",
      "components": [{"type": "Probe", "fields": {"i": 3, "object": "Soil"}}],
      "children": [{"name": "Soil"}]}})");
    // Farm refers to Farmer/Hat, which comes later in the file, and Hat refers back to Farm, so
    // neither order of building could resolve both references on the fly. Crop1 overrides only i,
    // from 3 to 4, and keeps the template's reference to Soil.
    content_.write("Scenes/Main.json", R"({"kind": "Scene", "objects": [
      {"name": "Keeper", "components": [{"type": "Keeper"}]},
      {"name": "Farm", "components": [{"type": "Probe", "fields": {"i": 1, "object": "Farmer/Hat"}}]},
      {"name": "Farmer", "children": [
        {"name": "Hat", "components": [{"type": "Probe", "fields": {"i": 2, "object": "Farm"}}]}]},
      {"template": "Prefabs/Crop", "name": "Crop1", "transform": {"position": [5, 0]},
       "components": [{"type": "Probe", "fields": {"i": 4}}]},
      {"name": "Off", "active": false, "components": [{"type": "Probe", "fields": {"i": 9}}]}]})");
    engine::SceneManager::install(tw_.world(), content_.shared());
    // The event list and the counter are static and would otherwise still hold what earlier tests
    // left.
    Probe::events().clear();
    Keeper::created = 0;
  }

  // Counts over all objects in the world, which shows duplicates that a lookup by name would hide.
  size_t countNamed(std::string_view name) {
    const auto all = tw_.world().allObjects();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](GameObject* o) { return o->name() == name; }));
  }

  ContentFolder content_;
  testing_support::TestWorld tw_;
};

TEST_F(SceneTest, LoadingCreatesEveryObjectBeforeAnyHookRunsThenStartsInTheNextFrame) {
  tw_.world().loadScene("Main");
  EXPECT_EQ(tw_.world().activeScene(), "Main");
  // Four probes are in the scene but only three wake, since Off is inactive.
  EXPECT_EQ(Probe::events(),
            (std::vector<std::string>{"awake Farm i=1 object=Hat", "awake Hat i=2 object=Farm",
                                      "awake Crop1 i=4 object=Soil"}))
      << "creation hooks see their fields and references to later objects";
  tw_.step();
  // Three awake entries from loading plus three start entries from this frame.
  EXPECT_EQ(Probe::events().size(), 6u);
  EXPECT_EQ(Probe::events()[3], "start Farm");
  GameObject* crop = tw_.world().find("Crop1");
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->transform().position(), engine::Vec3(5, 0, 0));
  EXPECT_EQ(crop->transform().parent(), nullptr);
  EXPECT_NE(tw_.world().find("Farmer/Hat"), nullptr);
  // The five are Keeper, Farm, Farmer, Crop1 and Off; Hat and Soil sit below a parent.
  EXPECT_EQ(tw_.world().rootTransforms().size(), 5u) << "no loading holder is left behind";
  // Off is last in the file and so the last root.
  GameObject* off = &tw_.world().rootTransforms().back()->gameObject();
  EXPECT_EQ(off->name(), "Off");
  EXPECT_FALSE(off->activeSelf()) << "an inactive root stays off, and its hooks do not run";
  // Fields are filled in even though the object is inactive and its hooks have not run.
  EXPECT_EQ(off->getComponent<Probe>()->i, 9);
}

TEST_F(SceneTest, AReloadDestroysAndRecreatesTheSceneButPersistentObjectsAndStaticsSurvive) {
  tw_.world().loadScene("Main");
  tw_.step();
  // These references turn false once their object is destroyed, so they tell the old objects from
  // new ones with the same name.
  engine::Ref<GameObject> farm = tw_.world().find("Farm");
  engine::Ref<GameObject> keeper = tw_.world().find("Keeper");
  ASSERT_TRUE(farm);
  ASSERT_TRUE(keeper);
  Probe::events().clear();
  // Asked from inside a frame, the reload happens at the frame's end.
  keeper->getComponent<Keeper>()->invoke("Reload", 0);
  tw_.step();
  EXPECT_FALSE(farm) << "scene objects are destroyed";
  EXPECT_TRUE(keeper) << "a persistent object survives";
  ASSERT_NE(tw_.world().find("Farm"), nullptr) << "and the scene is built again";
  // The first load made one keeper. The reload builds the scene's keeper again beside the
  // surviving one, which is why two objects bear the name below.
  EXPECT_EQ(Keeper::created, 2) << "static state survives the reload";
  EXPECT_EQ(countNamed("Keeper"), 2u);
  EXPECT_EQ(countNamed("Farm"), 1u);
  const auto& ev = Probe::events();
  ASSERT_GE(ev.size(), 6u);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "destroy Farm"), 1);
  // The old Hat must be destroyed before the new one wakes.
  EXPECT_LT(std::find(ev.begin(), ev.end(), "destroy Hat") - ev.begin(),
            std::find(ev.begin(), ev.end(), "awake Hat i=2 object=Farm") - ev.begin());
  tw_.world().reloadScene();  // outside a frame: at once
  EXPECT_EQ(Keeper::created, 3);
  EXPECT_EQ(countNamed("Farm"), 1u);
  EXPECT_TRUE(keeper);
}

TEST_F(SceneTest, AMissingSceneIsReportedAndAFaultySceneLoadsWhatItCan) {
  engine::LogCapture log;
  // A missing scene gives two messages, one for the lookup and one for the failed load, and leaves
  // the world empty.
  tw_.world().loadScene("Nope");
  EXPECT_TRUE(log.contains("no scene \"Nope\""));
  EXPECT_TRUE(log.contains("scene \"Nope\" could not be loaded"));
  EXPECT_EQ(tw_.world().objectCount(), 0u);
  content_.write("Scenes/Faulty.json", R"({"kind": "Scene", "objects": [
      {"name": "A", "components": [{"type": "Ghost"}, {"type": "Probe", "fields": {"i": 5}}]},
      7,
      {"name": "B", "components": [{"type": "Probe", "fields": {"object": "Nowhere", "i": 6}}]}]})");
  // Drops the messages about "Nope", so that the count of three below covers only the faulty
  // scene.
  log.clear();
  tw_.world().loadScene("Faulty");
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(
      lines[0].text,
      "Scenes/Faulty.json: $.objects[0].components[0].type: unknown component type \"Ghost\"");
  // The entry 7 is skipped but still counts as a position, so B is reported as objects[2].
  EXPECT_EQ(lines[1].text, "Scenes/Faulty.json: $.objects[1]: expected an object, found number 7");
  EXPECT_EQ(lines[2].text,
            "Scenes/Faulty.json: $.objects[2].components[0].fields.object: no object \"Nowhere\"");
  ASSERT_NE(tw_.world().find("A"), nullptr);
  EXPECT_EQ(tw_.world().find("A")->getComponent<Probe>()->i, 5);
  // The unresolved reference in B does not stop i, which follows it in the same component, from
  // being set.
  EXPECT_EQ(tw_.world().find("B")->getComponent<Probe>()->i, 6);
}

}  // namespace
}  // namespace content_test
