/*
 * Checks the asset validator, which reads a content folder, logs each fault with file and JSON
 * path, and returns the number of faults. The tests build a temporary folder from sample content
 * or small planted files, run validateAssets on it, and compare the count and the captured log.
 */
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/ResourceStore.h"
#include "engine/util/LogCapture.h"

namespace content_test {
namespace {

// The engine's sample content; the game's kinds are not known to engine tests.
void copySampleContent(const std::filesystem::path& to) {
  const std::filesystem::path assets = std::filesystem::path(PONDARO_SOURCE_DIR) / "assets";
  for (const char* part : {"Samples", "Prefabs/Samples", "Scenes/Sample.json"}) {
    // Copying does not create missing parent folders, so they are made first. The list mixes
    // folders with a single file, and the recursive option serves both.
    std::filesystem::create_directories((to / part).parent_path());
    std::filesystem::copy(assets / part, to / part, std::filesystem::copy_options::recursive);
  }
}

TEST(ValidatorTest, TheSampleContentHasNoFault) {
  ContentFolder c;
  copySampleContent(c.root());
  engine::LogCapture log;
  EXPECT_EQ(engine::validateAssets(engine::ResourceStore(c.root())), 0);
  for (const auto& line : log.lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
  // The number is tied to the sample content: adding or removing a sample file means changing it
  // here.
  EXPECT_TRUE(log.contains(": 6 files, 0 faults"));
}

TEST(ValidatorTest, APlantedFaultFailsTheCheckAndIsNamed) {
  ContentFolder c;
  copySampleContent(c.root());
  c.write("Prefabs/Samples/Planted.json", R"({"kind": "Template", "root": {
      "components": [{"type": "SampleSpinner", "fields": {"speed": "fast"}}]}})");
  c.write("Samples/Planted.json", R"({"kind": "Starship"})");
  c.write("Samples/Broken.json", R"({"kind": "SampleItem", )");
  // A file without a "kind" is passed over, so four planted files give three faults.
  c.write("Samples/Other.json", R"({"no": "kind, read by another system"})");
  engine::LogCapture log;
  EXPECT_EQ(engine::validateAssets(engine::ResourceStore(c.root())), 3);
  EXPECT_TRUE(
      log.contains("Prefabs/Samples/Planted.json: $.root.components[0].fields.speed: "
                   "expected a number, found string"));
  EXPECT_TRUE(log.contains("Samples/Planted.json: $.kind: unknown content kind \"Starship\""));
  // The text stops in the middle of an object, so there is no inner path to report and the fault
  // sits at "$".
  EXPECT_TRUE(log.contains("Samples/Broken.json: $: malformed JSON"));
  EXPECT_EQ(log.count(engine::LogLevel::Error), 3u);
}

TEST(ValidatorTest, ScenesAreCheckedWithoutRunningThem) {
  ContentFolder c;
  c.write("Scenes/S.json", R"({"kind": "Scene", "objects": [
      {"name": "A", "components": [{"type": "SampleCounter", "fields": {"shown": "B"}}]}]})");
  engine::LogCapture log;
  EXPECT_EQ(engine::validateAssets(engine::ResourceStore(c.root())), 1);
  EXPECT_TRUE(
      log.contains("Scenes/S.json: $.objects[0].components[0].fields.shown: no object \"B\""));
  EXPECT_FALSE(log.contains("sample counter")) << "no hook of the scene ran";
}

TEST(ValidatorTest, OtherLayersCheckTheirOwnKinds) {
  ContentFolder c;
  c.write("Anim/Pop.json", R"({"kind": "TestClip", "frames": -1})");
  // The check gets the path without its ".json" ending, and its result goes into the total: frames
  // is -1, so it returns 1. A file lacking "frames" would read as 0 and pass.
  engine::addContentCheck(
      "TestClip",
      [](const engine::ResourceStore&, const std::string& path, const engine::Json& doc) -> size_t {
        return path == "Anim/Pop" && doc.value("frames", 0) < 0 ? 1 : 0;
      });
  EXPECT_EQ(engine::validateAssets(engine::ResourceStore(c.root())), 1);
}

}  // namespace
}  // namespace content_test
