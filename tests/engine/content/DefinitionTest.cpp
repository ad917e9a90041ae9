/*
 * Loads definition assets from a temporary content folder and checks their identity, listing,
 * faults and dump. Each test creates its ContentFolder first, because loadAsset and loadAll work
 * through the current library that it installs. Files are then written and asked for by path
 * without their extension. Tests on faults also hold a LogCapture and compare its lines.
 */
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "Probe.h"
#include "engine/content/ObjectDump.h"
#include "engine/json/Json.h"
#include "engine/util/LogCapture.h"

namespace content_test {
namespace {

std::string def(int value, std::string_view extra = "") {
  // extra is put in unchanged after the number, so it must begin with a comma: def(5, ...) with a
  // label gives fields of value 5 and that label.
  return R"({"kind": "ProbeDef", "fields": {"value": )" + std::to_string(value) +
         std::string(extra) + "}}";
}

TEST(DefinitionTest, EveryReferenceToAPathIsTheSameObjectChangedInPlace) {
  ContentFolder c;
  c.write("Items/Coins.json", def(5, R"(, "label": "money")"));
  c.write("Prefabs/Shop.json", R"({"kind": "Template", "root": {"components": [
      {"type": "Probe", "fields": {"asset": "Items/Coins", "shared": "Items/Coins"}}]}})");
  const std::shared_ptr<ProbeDef> coins = ProbeDef::loadAsset("Items/Coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->name(), "Coins");
  EXPECT_EQ(coins->path(), "Items/Coins");
  EXPECT_EQ(coins->kind(), "ProbeDef");
  EXPECT_EQ(coins->value, 5);
  EXPECT_EQ(coins->label, "money");
  EXPECT_EQ(ProbeDef::loadAsset("Items/Coins"), coins);
  // Doubled and trailing slashes are evened out, so this spelling finds the same object and makes
  // no second copy.
  EXPECT_EQ(ProbeDef::loadAsset("Items//Coins/"), coins);
  coins->value = 42;  // a run-time change
  engine::AssetRef<ProbeDef> ref("Items/Coins");
  // The file still says 5, so 42 can only come from the object already loaded.
  EXPECT_EQ(ref->value, 42);
  engine::GameObject* shop = c.library().templateObject("Prefabs/Shop");
  ASSERT_NE(shop, nullptr);
  const Probe* p = shop->getComponent<Probe>();
  EXPECT_EQ(p->asset.get(), coins.get());
  EXPECT_EQ(p->shared, coins);
}

TEST(DefinitionTest, LoadAllReturnsAFolderOfOneKindInPathOrder) {
  ContentFolder c;
  c.write("Crops/b.json", def(2));
  c.write("Crops/a.json", def(1));
  c.write("Crops/Extra/c.json", def(3));
  c.write("Crops/other.json", R"({"kind": "OtherDef"})");
  const auto crops = engine::loadAll<ProbeDef>("Crops/");
  // Subfolders are included, and the file of another kind is left out. Capitals sort before small
  // letters, so "Crops/Extra/c" comes before "Crops/a".
  ASSERT_EQ(crops.size(), 3u);
  EXPECT_EQ(crops[0]->path(), "Crops/Extra/c");
  EXPECT_EQ(crops[1]->name(), "a");
  EXPECT_EQ(crops[2]->name(), "b");
  EXPECT_EQ(crops[1], ProbeDef::loadAsset("Crops/a"));
  EXPECT_EQ(OtherDef::loadAll("Crops").size(), 1u);
  // The library reads a folder once: objects that each ask (every crop plot of a farm) cost no
  // walk of the folder after the first.
  c.write("Crops/d.json", def(4));
  EXPECT_EQ(engine::loadAll<ProbeDef>("Crops/").size(), 3u);
  EXPECT_EQ(ProbeDef::loadAsset("Crops/d")->value, 4) << "a path asked for by name is still read";
}

TEST(DefinitionTest, ReferencesBetweenDefinitionsMayFormACycle) {
  ContentFolder c;
  c.write("Defs/A.json", def(1, R"(, "next": "Defs/B")"));
  c.write("Defs/B.json", def(2, R"(, "next": "Defs/A")"));
  // Loading must come to an end although each file names the other. Two steps along next lead back
  // to the very object returned here, not to a copy.
  auto a = ProbeDef::loadAsset("Defs/A");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->next);
  EXPECT_EQ(a->next->value, 2);
  EXPECT_EQ(a->next->next.get(), a.get());
}

TEST(DefinitionTest, MissingWrongKindAndMalformedAssetsGiveNothing) {
  ContentFolder c;
  engine::LogCapture log;
  c.write("Defs/Other.json", R"({"kind": "OtherDef", "fields": {"n": 1}})");
  c.write("Defs/Broken.json", R"({"kind": "ProbeDef", "fields": {"value": )");
  c.write("Defs/Strange.json", R"({"kind": "Spaceship"})");
  EXPECT_EQ(ProbeDef::loadAsset("Defs/Missing"), nullptr);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << "a missing asset is no fault";
  EXPECT_EQ(ProbeDef::loadAsset("Defs/Other"), nullptr);
  EXPECT_NE(OtherDef::loadAsset("Defs/Other"), nullptr);
  EXPECT_EQ(ProbeDef::loadAsset("Defs/Broken"), nullptr);
  // Asked for a second time on purpose: the result is again null, but the log must not gain
  // another line.
  EXPECT_EQ(ProbeDef::loadAsset("Defs/Broken"), nullptr);
  // The path leads out of the content root. It gives nothing and, as the line count below shows,
  // logs nothing.
  EXPECT_EQ(ProbeDef::loadAsset("../Defs/Other"), nullptr);
  EXPECT_EQ(ProbeDef::loadAsset("Defs/Strange"), nullptr);
  const auto lines = log.lines();
  // Only the malformed file and the unknown kind are logged. Asking for an existing asset as the
  // wrong type is silent here.
  ASSERT_EQ(lines.size(), 2u) << "each bad file is reported once";
  // rfind with position 0 tests whether the line starts with the text, which leaves the byte
  // number open.
  EXPECT_EQ(lines[0].text.rfind("Defs/Broken.json: $: malformed JSON at byte", 0), 0u)
      << lines[0].text;
  EXPECT_EQ(lines[1].text, "Defs/Strange.json: $.kind: unknown definition kind \"Spaceship\"");
}

TEST(DefinitionTest, ObjectReferencesAreRefusedOutsideScenesAndTemplates) {
  ContentFolder c;
  engine::LogCapture log;
  c.write("Defs/A.json", def(1, R"(, "object": "Farmer", "colour": 1)"));
  auto a = ProbeDef::loadAsset("Defs/A");
  ASSERT_NE(a, nullptr) << "the asset is still made, without those values";
  EXPECT_EQ(a->value, 1);
  EXPECT_TRUE(log.contains("Defs/A.json: $.fields.object: object references are possible only"));
  EXPECT_TRUE(log.contains("Defs/A.json: $.fields.colour: unknown field \"colour\""));
}

TEST(DefinitionTest, DumpWritesTheFieldsInDeclarationOrder) {
  ContentFolder c;
  c.write("Defs/A.json", def(3, R"(, "label": "x", "next": "Defs/A")"));
  // A refers to itself through next. The dump writes a reference as its path, so it does not
  // follow the circle.
  const engine::Json dump = engine::dumpDefinition(*ProbeDef::loadAsset("Defs/A"));
  EXPECT_EQ(
      engine::dumpJson(dump),
      R"({"kind":"ProbeDef","fields":{"value":3,"label":"x","next":"Defs/A","object":null}})");
}

}  // namespace
}  // namespace content_test
