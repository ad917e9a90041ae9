/*
 * Covers JSON object templates: loading one from a content folder, copying it into a running
 * world, nesting one template in another and listing a folder. Each test writes its files into its
 * own ContentFolder, asks that folder's library for templates and inspects the template or a copy
 * made by World::instantiate. References are written as paths in the JSON, and the tests compare
 * pointers to prove that a path ends up inside the right copy. Probe components hold the fields
 * under test and record the hooks that ran.
 */
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "Probe.h"
#include "engine/content/samples/SampleSpinner.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

using engine::GameObject;

namespace content_test {
namespace {

// Gives null for a path that finds nothing, so a missing object can be asserted on. Callers that
// dereference the result directly rely on the JSON of the test having that child.
GameObject* child(GameObject& go, std::string_view path) {
  engine::Transform* t = go.transform().find(path);
  return t == nullptr ? nullptr : &t->gameObject();
}

// A crop plot: the root points at its pile, the pile points back, and a call list targets both.
constexpr std::string_view kCrop = R"({"kind": "Template", "root": {
  "name": "Crop", "tag": "Plot", "layer": 3, "transform": {"position": [1, 2]},
  "components": [{"type": "Probe", "fields": {
      "i": 7, "object": "Pile", "probe": "Pile", "twoRefs": ["Pile", "."],
      "entries": [{"where": "Pile/Dirt"}],
      "calls": [{"target": "Pile", "component": "Probe", "operation": "Point",
                 "argument": {"object": "Pile/Dirt"}}]}}],
  "children": [
    {"name": "Pile", "active": false,
     "components": [{"type": "Probe", "enabled": false, "fields": {"object": "."}}],
     "children": [{"name": "Dirt"}]}]}})";

TEST(TemplateTest, InstancesRetargetReferencesThatPointInsideTheCopy) {
  ContentFolder c;
  c.write("Prefabs/Crop.json", kCrop);
  testing_support::TestWorld tw;
  GameObject* crop = c.library().templateObject("Prefabs/Crop");
  ASSERT_NE(crop, nullptr);
  GameObject* a = tw.world().instantiate(*crop);
  GameObject* b = tw.world().instantiate(*crop);
  EXPECT_EQ(a->name(), "Crop(Clone)");
  EXPECT_EQ(a->tag(), "Plot");
  EXPECT_EQ(a->layer(), 3);
  EXPECT_EQ(a->transform().localPosition(), engine::Vec3(1, 2, 0));
  // Both copies get the same checks, so a reference that leaked from one copy into the other, or
  // back into the template, fails on its pointer.
  for (GameObject* copy : {a, b}) {
    GameObject* pile = child(*copy, "Pile");
    GameObject* dirt = child(*copy, "Pile/Dirt");
    ASSERT_NE(pile, nullptr);
    EXPECT_FALSE(pile->activeSelf());
    const Probe* p = copy->getComponent<Probe>();
    EXPECT_EQ(p->i, 7);
    EXPECT_EQ(p->object.get(), pile);
    // The JSON names only the object "Pile"; because the field refers to a Probe, the path
    // resolves to the Probe component on that object.
    EXPECT_EQ(p->probe.get(), pile->getComponent<Probe>());
    EXPECT_EQ(p->twoRefs[0].get(), pile);
    EXPECT_EQ(p->twoRefs[1].get(), copy);
    EXPECT_EQ(p->entries[0].where.get(), dirt);
    ASSERT_EQ(p->calls.calls.size(), 1u);
    EXPECT_EQ(p->calls.calls[0].target.get(), pile);
    // The argument is a variant; std::get throws if the call was read with another kind of
    // argument, which also fails the test.
    EXPECT_EQ(std::get<engine::Ref<engine::Object>>(p->calls.calls[0].argument).get(), dirt);
    const Probe* pp = pile->getComponent<Probe>();
    EXPECT_FALSE(pp->enabled());
    // The "." was written on Pile's own Probe yet yields the root of the copy: reference paths
    // start at the template root, not at the object that holds the component.
    EXPECT_EQ(pp->object.get(), copy);
    // The copy's calls act on the copy.
    p->calls.invoke();
    EXPECT_EQ(pp->object.get(), dirt);
  }
  EXPECT_EQ(crop->getComponent<Probe>()->object.get(), child(*crop, "Pile"))
      << "the template itself is unchanged";
}

TEST(TemplateTest, TemplatesStayOutsideTheRunningWorldAndNeverRun) {
  ContentFolder c;
  c.write("Prefabs/Crop.json", kCrop);
  testing_support::TestWorld tw;
  // The event list is shared by all Probes, so it is emptied first. Doing it before the template
  // loads means a hook run by loading would be caught as well.
  Probe::events().clear();
  GameObject* crop = c.library().templateObject("Prefabs/Crop");
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(c.library().templateObject("Prefabs/Crop"), crop) << "loaded once";
  EXPECT_EQ(&crop->world(), &c.library().templateWorld());
  EXPECT_EQ(tw.world().objectCount(), 0u);
  EXPECT_EQ(tw.world().findObjectOfType<Probe>(true), nullptr);
  // The JSON does not switch the root off; the template is inactive only where it is kept, and its
  // copy below comes out active.
  EXPECT_FALSE(crop->activeInHierarchy());
  tw.step(3);
  EXPECT_TRUE(Probe::events().empty());
  GameObject* copy = tw.world().instantiate(*crop);
  EXPECT_TRUE(copy->activeInHierarchy());
  tw.step();
  // Awake already reports i=7 and object=Pile, so fields and references are filled in before the
  // hooks run. Pile is inactive, hence its own Probe adds no events.
  EXPECT_EQ(Probe::events(),
            (std::vector<std::string>{"awake Crop(Clone) i=7 object=Pile", "start Crop(Clone)"}));
}

TEST(TemplateTest, InstancesInAFileTakeOverridesAddedComponentsAndChildren) {
  ContentFolder c;
  c.write("Prefabs/Lamp.json", R"({"kind": "Template", "root": {"name": "Lamp",
    "components": [{"type": "Probe", "fields": {"i": 1, "s": "lamp", "object": "Bulb"}}],
    "children": [{"name": "Bulb", "components": [{"type": "Probe", "fields": {"i": 2}}],
                  "children": [{"name": "Glow"}]}]}})");
  // Two kinds of path meet here. Keys under "overrides" start at the instance, as in "Bulb/Glow",
  // while references inside fields start at the root of the file, as in "Desk/Shade".
  c.write("Prefabs/Room.json", R"({"kind": "Template", "root": {"name": "Room", "children": [
    {"template": "Prefabs/Lamp"},
    {"template": "Prefabs/Lamp", "name": "Desk", "tag": "Light", "layer": 2, "active": false,
     "transform": {"position": [3, 4], "angle": 90, "scale": [2, 2]},
     "components": [
        {"type": "Probe", "fields": {"i": 10, "probe": "Desk/Bulb"}},
        {"type": "Probe", "add": true, "fields": {"s": "second"}},
        {"type": "SampleSpinner", "fields": {"speed": 5}}],
     "children": [{"name": "Shade"}],
     "overrides": {
        "Bulb": {"components": [{"type": "Probe", "fields": {"s": "bulb", "object": "Desk/Shade"}}]},
        "Bulb/Glow": {"active": false, "tag": "Glow"},
        ".": {"layer": 5}}}]}})");
  GameObject* room = c.library().templateObject("Prefabs/Room");
  ASSERT_NE(room, nullptr);
  GameObject* plain = child(*room, "Lamp");
  ASSERT_NE(plain, nullptr) << "an instance keeps its template's name";
  EXPECT_EQ(plain->getComponent<Probe>()->object.get(), child(*plain, "Bulb"));
  GameObject* desk = child(*room, "Desk");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->tag(), "Light");
  EXPECT_EQ(desk->layer(), 5) << "the override of the instance root comes last";
  EXPECT_FALSE(desk->activeSelf());
  EXPECT_EQ(desk->transform().localPosition(), engine::Vec3(3, 4, 0));
  EXPECT_EQ(desk->transform().localAngle(), 90);
  // Two numbers are enough for a vector: a missing z becomes 1 for scale and 0 for position.
  EXPECT_EQ(desk->transform().localScale(), engine::Vec3(2, 2, 1));
  const auto probes = desk->getComponents<Probe>();
  // The first Probe entry edits the one that Lamp brings along; only the entry with "add" makes
  // another, which lands behind it.
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->i, 10) << "overridden";
  EXPECT_EQ(probes[0]->s, "lamp") << "not overridden, from the template";
  EXPECT_EQ(probes[0]->object.get(), child(*desk, "Bulb")) << "template reference follows the copy";
  EXPECT_EQ(probes[0]->probe.get(), child(*desk, "Bulb")->getComponent<Probe>());
  EXPECT_EQ(probes[1]->s, "second");
  // Lamp has no spinner and the entry carries no "add", yet the component is expected to exist.
  ASSERT_NE(desk->getComponent<engine::samples::SampleSpinner>(), nullptr);
  EXPECT_EQ(desk->getComponent<engine::samples::SampleSpinner>()->speed, 5);
  const Probe* bulb = child(*desk, "Bulb")->getComponent<Probe>();
  EXPECT_EQ(bulb->i, 2);
  EXPECT_EQ(bulb->s, "bulb");
  // Shade is added by the instance and is unknown to Lamp, so added children must exist before
  // references in the overrides are resolved.
  EXPECT_EQ(bulb->object.get(), child(*desk, "Shade"));
  EXPECT_FALSE(child(*desk, "Bulb/Glow")->activeSelf());
  EXPECT_EQ(child(*desk, "Bulb/Glow")->tag(), "Glow");
  // The overrides of Desk must not reach its sibling made from the same template.
  EXPECT_EQ(child(*plain, "Bulb/Glow")->tag(), "Untagged");
  // Instantiating the outer template re-targets the nested instances' references too.
  testing_support::TestWorld tw;
  GameObject* copy = tw.world().instantiate(*room);
  GameObject* copyDesk = child(*copy, "Desk");
  EXPECT_EQ(copyDesk->getComponent<Probe>()->object.get(), child(*copyDesk, "Bulb"));
  EXPECT_EQ(child(*copyDesk, "Bulb")->getComponent<Probe>()->object.get(),
            child(*copyDesk, "Shade"));
}

TEST(TemplateTest, AFolderOfTemplatesLoadsInPathOrder) {
  ContentFolder c;
  // Written in the reverse of the expected order. Sorting by path gives Ads/Cloud, Crop, Drop;
  // sorting by object name would put Drop before Plot.
  c.write("Prefabs/Drop.json", R"({"kind": "Template", "root": {}})");
  c.write("Prefabs/Crop.json", R"({"kind": "Template", "root": {"name": "Plot"}})");
  c.write("Prefabs/Ads/Cloud.json", R"({"kind": "Template", "root": {"name": "Cloud"}})");
  std::vector<std::string> names;
  for (GameObject* t : c.library().templates("Prefabs")) names.push_back(t->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Cloud", "Plot", "Drop"}))
      << "by path; a root without a name takes the file's name";
}

}  // namespace
}  // namespace content_test
