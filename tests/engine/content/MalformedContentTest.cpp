/*
 * Feeds a content library template files with mistakes in them and checks what it reports and what
 * it still builds. A table drives the first test: each row is written as Prefabs/Bad.json,
 * requested by path, and must give one error line that names the file and the JSON path of the
 * mistake. The other two tests cover several faults in one file, where the sound parts must
 * survive, and hundreds of faults, where the log must stay short while the fault count stays
 * exact. A LogCapture made before the request collects the lines.
 */
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "Probe.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

using engine::GameObject;

namespace content_test {
namespace {

// One row of the table. The views point at string literals, so they stay valid for the whole run.
struct Case {
  const char* what;
  std::string_view file;   // written to Prefabs/Bad.json
  std::string_view error;  // the start of the one error line
  bool objectMade;         // the template's root still exists
};

// Each row may hold just one mistake, because the test demands exactly one log line and a fault
// count of 1. The rows run from the outside in: while the fault lies in the file itself, its kind
// or the root value, no object is made; once the root is a proper object, a fault inside it still
// leaves an object behind.
const Case kCases[] = {
    {"truncated", R"({"kind": "Template", "root": {"name": "A", "children": [)",
     "Prefabs/Bad.json: $: malformed JSON at byte", false},
    {"empty", "", "Prefabs/Bad.json: $: malformed JSON", false},
    {"not an object", "[1, 2]", "Prefabs/Bad.json: $: expected an object, found array", false},
    {"a scene", R"({"kind": "Scene", "objects": []})",
     "Prefabs/Bad.json: $.kind: expected kind \"Template\", found \"Scene\"", false},
    {"no kind", R"({"root": {}})",
     "Prefabs/Bad.json: $.kind: expected kind \"Template\", found none", false},
    {"no root", R"({"kind": "Template"})", "Prefabs/Bad.json: $: missing member \"root\"", false},
    {"root not an object", R"({"kind": "Template", "root": []})",
     "Prefabs/Bad.json: $.root: expected an object, found array", false},
    {"name of the wrong kind", R"({"kind": "Template", "root": {"name": 5}})",
     "Prefabs/Bad.json: $.root.name: expected a text, found number 5", true},
    {"layer of the wrong kind", R"({"kind": "Template", "root": {"layer": "UI"}})",
     "Prefabs/Bad.json: $.root.layer: expected a whole number, found string", true},
    {"unknown object key", R"({"kind": "Template", "root": {"colour": "red"}})",
     "Prefabs/Bad.json: $.root.colour: unknown field \"colour\"", true},
    {"children not a list", R"({"kind": "Template", "root": {"children": {"name": "x"}}})",
     "Prefabs/Bad.json: $.root.children: expected an array, found object", true},
    {"transform of the wrong kind",
     R"({"kind": "Template", "root": {"transform": {"position": "here"}}})",
     "Prefabs/Bad.json: $.root.transform.position: expected [x, y] or [x, y, z], found string",
     true},
    {"unknown component",
     R"({"kind": "Template", "root": {"components": [{"type": "Teleporter", "fields": {}}]}})",
     "Prefabs/Bad.json: $.root.components[0].type: unknown component type \"Teleporter\"", true},
    {"component without type", R"({"kind": "Template", "root": {"components": [{"fields": {}}]}})",
     "Prefabs/Bad.json: $.root.components[0]: missing member \"type\"", true},
    {"unknown field",
     R"({"kind": "Template", "root": {"components": [{"type": "Probe", "fields": {"colour": 1}}]}})",
     "Prefabs/Bad.json: $.root.components[0].fields.colour: unknown field \"colour\"", true},
    {"fields not an object",
     R"({"kind": "Template", "root": {"components": [{"type": "Probe", "fields": [1]}]}})",
     "Prefabs/Bad.json: $.root.components[0].fields: expected an object, found array", true},
    {"dangling reference",
     R"({"kind": "Template", "root": {"components": [{"type": "Probe", "fields": {"object": "Ghost"}}]}})",
     "Prefabs/Bad.json: $.root.components[0].fields.object: no object \"Ghost\"", true},
    {"missing template",
     R"({"kind": "Template", "root": {"children": [{"template": "Prefabs/None"}]}})",
     "Prefabs/Bad.json: $.root.children[0].template: no template \"Prefabs/None\"", true},
    {"template path of the wrong kind",
     R"({"kind": "Template", "root": {"children": [{"template": 3}]}})",
     "Prefabs/Bad.json: $.root.children[0].template: expected a template path, found number 3",
     true},
    {"a template that instantiates itself",
     R"({"kind": "Template", "root": {"children": [{"template": "Prefabs/Bad"}]}})",
     "Prefabs/Bad.json: $.root.children[0].template: template \"Prefabs/Bad\" instantiates itself",
     true},
    {"a template instantiated through another",
     R"({"kind": "Template", "root": {"children": [{"template": "Prefabs/Loop"}]}})",
     "Prefabs/Loop.json: $.root.children[0].template: template \"Prefabs/Bad\" instantiates itself",
     true},
    {"override of a missing child",
     R"({"kind": "Template", "root": {"children": [{"template": "Prefabs/Good",
         "overrides": {"Nope": {"active": false}}}]}})",
     "Prefabs/Bad.json: $.root.children[0].overrides.Nope: no object \"Nope\" in the instance",
     true},
    {"override with a template key",
     R"({"kind": "Template", "root": {"children": [{"template": "Prefabs/Good",
         "overrides": {"Leaf": {"template": "Prefabs/Good"}}}]}})",
     "Prefabs/Bad.json: $.root.children[0].overrides.Leaf.template: unknown field \"template\"",
     true},
    {"overrides on a plain object", R"({"kind": "Template", "root": {"overrides": {}}})",
     "Prefabs/Bad.json: $.root.overrides: unknown field \"overrides\"", true},
};

// Every row gets its own ContentFolder, so neither files nor fault counts carry over from one row
// to the next.
TEST(MalformedContentTest, EachFaultGivesOneErrorNamingFileAndPathAndNothingCrashes) {
  for (const Case& k : kCases) {
    ContentFolder c;
    // Used by the two override rows. It has a child named Leaf, so "Nope" fails on the missing
    // child, while "Leaf" is found and only its "template" key is at fault.
    c.write("Prefabs/Good.json",
            R"({"kind": "Template", "root": {"children": [{"name": "Leaf"}]}})");
    // Closes a ring for the indirect row: Bad instantiates Loop, and Loop asks for Bad while Bad
    // is still being built. The error therefore names Loop.json, the file holding the reference
    // that closes the ring.
    c.write("Prefabs/Loop.json",
            R"({"kind": "Template", "root": {"children": [{"template": "Prefabs/Bad"}]}})");
    c.write("Prefabs/Bad.json", k.file);
    engine::LogCapture log;
    GameObject* root = c.library().templateObject("Prefabs/Bad");
    EXPECT_EQ(root != nullptr, k.objectMade) << k.what;
    const auto lines = log.lines();
    // An assertion rather than an expectation, since lines[0] is read below. It ends the whole
    // test, so later rows do not run after a failure here. The message tests for an empty list
    // first, as there is then no lines[0] to print.
    ASSERT_EQ(lines.size(), 1u) << k.what << (lines.empty() ? "" : ": " + lines[0].text);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The table can thus leave out the tail of a message, such as the byte number after "malformed
    // JSON at byte".
    EXPECT_EQ(lines[0].text.rfind(k.error, 0), 0u) << k.what << ": " << lines[0].text;
    EXPECT_EQ(c.library().faultCount(), 1u) << k.what;
    // A second request reports nothing new.
    c.library().templateObject("Prefabs/Bad");
    EXPECT_EQ(log.lines().size(), 1u) << k.what;
    // Instances of it in the running world are safe too.
    if (root != nullptr) {
      // Declared inside the block, so the world and the copy in it are gone before the content
      // folder at the end of the pass.
      testing_support::TestWorld tw;
      GameObject* copy = tw.world().instantiate(*root);
      // More than one frame, because start hooks run in the frame after creation and the copy
      // should also live through an ordinary one.
      tw.step(2);
      EXPECT_TRUE(copy->activeInHierarchy()) << k.what;
    }
  }
}

// Puts four separate faults at different depths of one template, to show that each costs only the
// part it sits in.
TEST(MalformedContentTest, FaultyPartsAreLeftOutAndTheRestIsBuilt) {
  ContentFolder c;
  c.write("Prefabs/Bad.json", R"({"kind": "Template", "root": {"name": "Root", "tag": 4,
    "components": [{"type": "Nope"}, {"type": "Probe", "fields": {"i": "x", "s": "kept"}}],
    "children": [{"name": "Kid", "children": [{"template": "Prefabs/Bad", "name": "Again"}]}]}})");
  engine::LogCapture log;
  GameObject* root = c.library().templateObject("Prefabs/Bad");
  ASSERT_NE(root, nullptr);
  // The four are the number given as tag, the unknown component "Nope", the text given for the int
  // field i, and the template that instantiates itself under Kid.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 4u);
  EXPECT_EQ(root->name(), "Root");
  EXPECT_EQ(root->tag(), "Untagged");
  // The unknown component is dropped without leaving an empty entry, so Probe, second in the file,
  // is the only one here.
  ASSERT_EQ(root->components().size(), 1u);
  EXPECT_EQ(root->getComponent<Probe>()->s, "kept");
  // The bad value leaves i at its initial 0, while s from the same "fields" object is still set.
  EXPECT_EQ(root->getComponent<Probe>()->i, 0);
  ASSERT_NE(root->transform().find("Kid/Again"), nullptr)
      << "the looping instance is an empty object";
  EXPECT_EQ(root->transform().find("Kid/Again")->childCount(), 0);
}

TEST(MalformedContentTest, AHugeFaultyFileIsReportedInBoundedLines) {
  ContentFolder c;
  std::string list;
  // The comma goes before each item except the first, so the list has no trailing comma and the
  // JSON itself is well formed. Each of the 500 texts is a fault of its own, because "ints" holds
  // whole numbers.
  for (int i = 0; i < 500; ++i) list += std::string(i == 0 ? "" : ",") + "\"x\"";
  c.write("Prefabs/Bad.json", R"({"kind": "Template", "root": {"components": [
      {"type": "Probe", "fields": {"ints": [)" +
                                  list + "]}}]}}");
  engine::LogCapture log;
  ASSERT_NE(c.library().templateObject("Prefabs/Bad"), nullptr);
  // The count covers all the faults, including those that are not logged.
  EXPECT_EQ(c.library().faultCount(), 500u);
  // The extra line is the summary checked next. With 500 faults and 450 of them not shown, the
  // limit works out at 50, which makes 51 lines. The 450 is written out, so a change to
  // kLoggedFaults must be matched there.
  EXPECT_EQ(log.lines().size(), engine::LoadContext::kLoggedFaults + 1);
  EXPECT_TRUE(log.contains("Prefabs/Bad.json: 450 more faults not shown"));
}

}  // namespace
}  // namespace content_test
