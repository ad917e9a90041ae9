/*
 * Loads a Probe component with fields of many kinds from a JSON template and checks the values,
 * the fault messages and the dump. Each test passes only the fields object to load(), which wraps
 * it in a fixed object tree, opens a fresh library and returns the root's Probe. Faults are
 * collected in log_ from the start of the fixture. A fault leaves its own value at the default and
 * does not stop the template from loading.
 */
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "Probe.h"
#include "engine/content/ObjectDump.h"
#include "engine/json/Json.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

using engine::GameObject;

namespace content_test {
namespace {

// A template whose root has a Probe with the given fields, and two children.
std::string probeTemplate(std::string_view fieldsJson) {
  // The tree is Root with the children Pile and Bare, and Top below Pile. Pile has a Probe and
  // Bare has none, so references to a component can be tested both ways.
  return R"({"kind": "Template", "root": {"name": "Root", "components": [
      {"type": "Probe", "fields": )" +
         std::string(fieldsJson) + R"(}],
    "children": [
      {"name": "Pile", "components": [{"type": "Probe"}],
       "children": [{"name": "Top"}]},
      {"name": "Bare"}]}})";
}

class FieldKindsTest : public ::testing::Test {
 protected:
  // These assets are the targets for the reference fields: two of the right kind, one of another
  // kind and one text. Every library that load() opens reads them again from the folder.
  void SetUp() override {
    content_.write("Defs/A.json", R"({"kind": "ProbeDef", "fields": {"value": 1, "label": "a"}})");
    content_.write("Defs/B.json", R"({"kind": "ProbeDef", "fields": {"value": 2}})");
    content_.write("Defs/Other.json", R"({"kind": "OtherDef", "fields": {"n": 5}})");
    content_.write("Notes/hello.txt", "hello there");
  }
  // Loads the probe template from the given fields; the faults logged meanwhile are in log_.
  Probe* load(std::string_view fieldsJson) {
    content_.write("Prefabs/P.json", probeTemplate(fieldsJson));
    // Each call writes to the same path. Without a fresh library, a later call could receive the
    // template kept from an earlier one.
    content_.reopen();
    GameObject* root = content_.library().templateObject("Prefabs/P");
    return root == nullptr ? nullptr : root->getComponent<Probe>();
  }

  ContentFolder content_;
  engine::LogCapture log_;
};

TEST_F(FieldKindsTest, LoadsEveryFieldKind) {
  Probe* p = load(R"({
    "i": -7, "small": -128, "u16": 65535, "big": 9007199254740993, "f": 0.1, "d": 2.5,
    "b": true, "s": "text", "mood": "Angry", "code": 100,
    "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3}, "color": "#FF000080",
    "ints": [1, 2, 3], "flags": [true, false, true], "pair": [0.5, 1.5], "maybe": 4,
    "nested": [["a"], [], ["b", "c"]],
    "single": {"name": "one", "count": 1, "where": "Pile/Top"},
    "entries": [{"name": "x", "count": 2, "where": "."}, {"name": "y"}],
    "asset": "Defs/A", "shared": "Defs/B", "assets": ["Defs/B", null, "Defs/A"],
    "note": "Notes/hello",
    "object": "Pile", "probe": "Pile", "twoRefs": ["Bare", "Pile/Top"],
    "calls": [{"target": "Pile", "component": "Probe", "operation": "Bump", "argument": 3},
              {"target": ".", "component": "Probe", "operation": "Rename", "argument": "hi"},
              {"target": ".", "component": "Probe", "operation": "Point",
               "argument": {"object": "Bare"}}]})");
  ASSERT_NE(p, nullptr);
  // The message is evaluated only when the check fails, and then there is at least one line to
  // read.
  EXPECT_EQ(log_.count(engine::LogLevel::Error), 0u) << log_.lines()[0].text;
  EXPECT_EQ(p->i, -7);
  // The lowest value of a signed 8-bit field, and next to it the highest of an unsigned 16-bit
  // one. Both limits are still accepted.
  EXPECT_EQ(p->small, -128);
  EXPECT_EQ(p->u16, 65535);
  // This is 2^53 + 1, which a double can't hold. It would arrive as ...992 if the number were read
  // through floating point.
  EXPECT_EQ(p->big, 9007199254740993LL);
  EXPECT_EQ(p->f, 0.1f);
  EXPECT_EQ(p->d, 2.5);
  EXPECT_TRUE(p->b);
  EXPECT_EQ(p->s, "text");
  // One enumeration is given by name, the other by its number 100.
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->code, Code::High);
  EXPECT_EQ(p->v2, engine::Vec2(1, 2));
  EXPECT_EQ(p->v3, engine::Vec3(1, 2, 3));
  // The last two digits are the alpha: hexadecimal 80 is 128, so 128 / 255.
  EXPECT_EQ(p->color, engine::Color(1, 0, 0, 128.0f / 255));
  EXPECT_EQ(p->ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(p->pair, (std::array<float, 2>{0.5f, 1.5f}));
  EXPECT_EQ(p->maybe, 4);
  EXPECT_EQ(p->nested, (std::vector<std::vector<std::string>>{{"a"}, {}, {"b", "c"}}));
  GameObject& root = p->gameObject();
  GameObject* pile = &root.transform().find("Pile")->gameObject();
  GameObject* top = &root.transform().find("Pile/Top")->gameObject();
  GameObject* bare = &root.transform().find("Bare")->gameObject();
  EXPECT_EQ(p->single.name, "one");
  EXPECT_EQ(p->single.where.get(), top);
  ASSERT_EQ(p->entries.size(), 2u);
  // The path "." means the root, which is the object that holds this Probe.
  EXPECT_EQ(p->entries[0].where.get(), &root);
  EXPECT_EQ(p->entries[1].name, "y");
  // The second entry gives only a name, so its count and target keep their defaults.
  EXPECT_EQ(p->entries[1].count, 0);
  auto a = content_.library().load<ProbeDef>("Defs/A");
  auto b = content_.library().load<ProbeDef>("Defs/B");
  // Compared by address: the field must hold the library's own object, not an equal copy.
  EXPECT_EQ(p->asset.get(), a.get());
  EXPECT_EQ(p->asset.path(), "Defs/A");
  EXPECT_EQ(p->shared, b);
  ASSERT_EQ(p->assets.size(), 3u);
  EXPECT_EQ(p->assets[0].get(), b.get());
  // A null in the list keeps its place as an empty reference, so the elements after it do not move
  // up.
  EXPECT_TRUE(p->assets[1].empty());
  EXPECT_EQ(p->assets[2].get(), a.get());
  ASSERT_TRUE(p->note);
  EXPECT_EQ(p->note->text(), "hello there");
  EXPECT_EQ(p->object.get(), pile);
  EXPECT_EQ(p->probe.get(), pile->getComponent<Probe>());
  EXPECT_EQ(p->twoRefs[0].get(), bare);
  EXPECT_EQ(p->twoRefs[1].get(), top);
  ASSERT_EQ(p->calls.calls.size(), 3u);
  EXPECT_EQ(p->calls.calls[0].target.get(), pile);
  EXPECT_EQ(p->calls.calls[0].component, "Probe");
  EXPECT_EQ(p->calls.calls[0].operation, "Bump");
  // std::get throws if the variant holds another type, so this checks the type of the argument as
  // well as its value.
  EXPECT_EQ(std::get<int>(p->calls.calls[0].argument), 3);
  EXPECT_EQ(std::get<std::string>(p->calls.calls[1].argument), "hi");
  // An argument of the form {"object": path} becomes a reference to that object, not a text.
  EXPECT_EQ(std::get<engine::Ref<engine::Object>>(p->calls.calls[2].argument).get(), bare);
}

TEST_F(FieldKindsTest, MissingKeysKeepTheirDefaults) {
  Probe* p = load(R"({"i": 3})");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->i, 3);
  // Fields that the file does not name keep the values the component was made with, here white and
  // not a zeroed colour.
  EXPECT_EQ(p->color, engine::Color::white());
  EXPECT_FALSE(p->maybe);
  EXPECT_TRUE(p->asset.empty());
  EXPECT_EQ(log_.count(engine::LogLevel::Error), 0u);
}

TEST_F(FieldKindsTest, EnumerationsAndVariantForms) {
  struct Case {
    std::string_view fields;
    Mood mood;
    engine::Vec3 v3;
    engine::Color color;
  };
  // Shorter forms are filled up: a missing z becomes 0 and a missing alpha 1. Names and numbers of
  // an enumeration are interchangeable, with Calm 0, Busy 1 and Angry 2, and "#00F" is the short
  // way to write full blue.
  const Case cases[] = {
      {R"({"mood": "Busy", "v3": [1, 2], "color": [0.5, 0.25, 0]})",
       Mood::Busy,
       {1, 2, 0},
       {0.5f, 0.25f, 0, 1}},
      {R"({"mood": 2, "v3": [1, 2, 3], "color": {"r": 0, "g": 1, "b": 0}})",
       Mood::Angry,
       {1, 2, 3},
       {0, 1, 0, 1}},
      {R"({"mood": 0, "v3": {"x": 4, "y": 5}, "color": "#00F"})",
       Mood::Calm,
       {4, 5, 0},
       {0, 0, 1, 1}},
  };
  for (const Case& k : cases) {
    Probe* p = load(k.fields);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mood, k.mood) << k.fields;
    EXPECT_EQ(p->v3, k.v3) << k.fields;
    EXPECT_EQ(p->color, k.color) << k.fields;
  }
  EXPECT_EQ(log_.count(engine::LogLevel::Error), 0u);
}

TEST_F(FieldKindsTest, ValuesAtFaultAreReportedWithFileAndPathAndLeaveTheDefault) {
  struct Case {
    std::string_view fields;
    std::string_view message;  // after "Prefabs/P.json: $.root.components[0].fields"
  };
  // Each case holds exactly one fault and sets one field only. Whole numbers are checked against
  // the size of their field, so 128 is too much for small and 3000000000 for i. An object path
  // with a trailing slash is refused, although an asset path may have one. Unknown keys count as
  // faults too, which catches misspelt names.
  const Case cases[] = {
      {R"({"i": "3"})", ".i: expected a whole number, found string"},
      {R"({"i": 2.5})", ".i: expected a whole number, found number 2.5"},
      {R"({"i": 3000000000})", ".i: 3000000000 is out of range"},
      {R"({"small": 128})", ".small: 128 is out of range"},
      {R"({"u16": -1})", ".u16: -1 is out of range"},
      {R"({"f": "1"})", ".f: expected a number, found string"},
      {R"({"f": 1e39})", ".f: 1E+39 is out of range"},
      {R"({"b": 1})", ".b: expected true or false, found number 1"},
      {R"({"s": 3})", ".s: expected a text, found number 3"},
      {R"({"mood": "Sleepy"})", ".mood: unknown name \"Sleepy\" (one of Calm, Busy, Angry)"},
      {R"({"mood": 3})", ".mood: 3 is out of range (0 to 2)"},
      {R"({"code": 200})", ".code: 200 is out of range (-128 to 127)"},
      {R"({"v2": [1]})", ".v2: expected [x, y], found array"},
      {R"({"v3": {"x": 1}})", ".v3: missing member \"y\""},
      {R"({"v3": [1, "2"]})", ".v3[1]: expected a number, found string"},
      {R"({"color": "#zz0000"})", ".color: expected a colour"},
      {R"({"ints": {}})", ".ints: expected an array, found object"},
      {R"({"ints": [1, "x", 3]})", ".ints[1]: expected a whole number"},
      {R"({"pair": [1, 2, 3]})", ".pair: expected 2 elements, found 3"},
      {R"({"single": 4})", ".single: expected an object, found number 4"},
      {R"({"entries": [{"nmae": "x"}]})", ".entries[0].nmae: unknown field \"nmae\""},
      {R"({"asset": "Defs/Nope"})", ".asset: no asset \"Defs/Nope\""},
      {R"({"asset": "Defs/Other"})", ".asset: \"Defs/Other\" is a OtherDef, not the kind"},
      {R"({"asset": 5})", ".asset: expected a resource path, found number 5"},
      {R"({"note": "Notes/nope"})", ".note: no asset \"Notes/nope\""},
      {R"({"object": "Ghost"})", ".object: no object \"Ghost\""},
      {R"({"object": "Pile/Top/"})", ".object: no object \"Pile/Top/\""},
      {R"({"probe": "Bare"})", ".probe: \"Bare\" has no Probe component"},
      {R"({"twoRefs": ["Bare", "Gone"]})", ".twoRefs[1]: no object \"Gone\""},
      {R"({"calls": [{"target": "Bare", "component": "Probe", "operation": "Bump"}]})",
       ".calls[0].target: \"Bare\" has no Probe component"},
      {R"({"calls": [{"target": ".", "component": "Nope", "operation": "Bump"}]})",
       ".calls[0].component: unknown component type \"Nope\""},
      {R"({"calls": [{"target": ".", "component": "Probe", "operation": "Fly"}]})",
       ".calls[0].operation: Probe has no operation \"Fly\""},
      {R"({"calls": [{"target": "Ghost", "component": "Probe", "operation": "Bump"}]})",
       ".calls[0].target: no object \"Ghost\""},
      {R"({"calls": [{"component": "Probe", "operation": "Bump"}]})",
       ".calls[0]: missing member \"target\""},
      {R"({"calls": [{"target": ".", "component": "Probe", "operation": "Bump", "argument": [1]}]})",
       ".calls[0].argument: expected a boolean, number, text or {\"object\": path}"},
      {R"({"speed": 1})", ".speed: unknown field \"speed\""},
  };
  for (const Case& k : cases) {
    // Drops the messages of the case before, since exactly one line is expected from each.
    log_.clear();
    Probe* p = load(k.fields);
    // The template and its Probe must be made in spite of the fault.
    ASSERT_NE(p, nullptr) << k.fields;
    const auto lines = log_.lines();
    // The message guards against an empty list, because this check also fails when nothing was
    // logged.
    ASSERT_EQ(lines.size(), 1u) << k.fields << (lines.empty() ? "" : "\n" + lines[0].text);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    const std::string expected =
        "Prefabs/P.json: $.root.components[0].fields" + std::string(k.message);
    // Only the start of the line is compared, so a message may go on with further detail.
    EXPECT_EQ(lines[0].text.rfind(expected, 0), 0u) << lines[0].text << "\nexpected " << expected;
    // The value at fault is left as it was.
    EXPECT_EQ(p->i, 0);
    EXPECT_EQ(p->mood, Mood::Calm);
    EXPECT_TRUE(p->asset.empty());
    EXPECT_EQ(p->object.get(), nullptr);
    // A call with any fault is left out whole. That holds even when only its argument is wrong.
    EXPECT_TRUE(p->calls.empty());
  }
}

TEST_F(FieldKindsTest, AFaultyElementKeepsTheOthers) {
  // Three lists with one faulty element each, and good elements beside it.
  Probe* p = load(R"({"ints": [1, "x", 3], "assets": ["Defs/A", "Defs/Nope", "Defs/B"],
    "calls": [{"target": "Pile", "component": "Probe", "operation": "Fly"},
              {"target": "Pile", "component": "Probe", "operation": "Bump"}]})");
  ASSERT_NE(p, nullptr);
  // The faulty element stays as a default 0, so the 3 keeps its index. The list of assets behaves
  // the same way with an empty reference.
  EXPECT_EQ(p->ints, (std::vector<int>{1, 0, 3}));
  ASSERT_EQ(p->assets.size(), 3u);
  EXPECT_TRUE(p->assets[1].empty());
  EXPECT_TRUE(p->assets[2]);
  // Calls differ from the other lists: the faulty one is removed, and the good one moves to the
  // front.
  ASSERT_EQ(p->calls.calls.size(), 1u);
  EXPECT_EQ(p->calls.calls[0].operation, "Bump");
  // One error for each faulty element: "x", "Defs/Nope" and "Fly".
  EXPECT_EQ(log_.count(engine::LogLevel::Error), 3u);
}

TEST_F(FieldKindsTest, TheDumpReadsBackToTheSameObject) {
  Probe* p = load(R"({
    "i": 4, "f": 0.1, "mood": "Busy", "code": -2, "v2": [1, 2], "color": [1, 0.5, 0, 1],
    "flags": [false, true], "maybe": 9, "nested": [["q"]],
    "entries": [{"name": "x", "count": 2, "where": "Pile/Top"}], "single": {"where": "."},
    "asset": "Defs/A", "shared": "Defs/B", "assets": ["Defs/B"], "note": "Notes/hello",
    "object": "Pile", "probe": "Pile", "twoRefs": [null, "Bare"],
    "calls": [{"target": "Pile", "component": "Probe", "operation": "Point",
               "argument": {"object": "Pile/Top"}}]})");
  ASSERT_NE(p, nullptr);
  const engine::Json first = engine::dumpObject(p->gameObject());
  // The Probe is the first dumped component of the root. The checks below show the written form:
  // enumerations by name or number, and references as paths.
  const engine::Json& fields = first["components"][0]["fields"];
  EXPECT_EQ(fields["mood"], "Busy");
  EXPECT_EQ(fields["code"], -2);
  EXPECT_EQ(fields["object"], "Pile");
  EXPECT_EQ(fields["single"]["where"], ".");
  EXPECT_EQ(fields["asset"], "Defs/A");
  // The float must be written in its own shortest form. Widened to a double first, it would read
  // 0.10000000149011612.
  EXPECT_EQ(engine::dumpJson(fields["f"]), "0.1");
  EXPECT_EQ(fields["calls"][0]["argument"]["object"], "Pile/Top");

  // A path not asked for before, so the library reads the file without being reopened.
  content_.write("Prefabs/Again.json",
                 engine::dumpJson(engine::Json{{"kind", "Template"}, {"root", first}}));
  GameObject* again = content_.library().templateObject("Prefabs/Again");
  ASSERT_NE(again, nullptr);
  // Dumps are compared in place of objects. A value missing from both would go unnoticed by this
  // line alone, which is why the single fields above matter.
  EXPECT_EQ(engine::dumpObject(*again), first);
  EXPECT_EQ(log_.count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace content_test
