/*
 * Fills a temporary content folder with one good and one faulty file for each of five asset kinds,
 * then runs validateAssets over it once. The table drives both halves of the test: it supplies the
 * files to write and, through its faulty flag, the expected result. The returned count and the
 * captured log are compared with those flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetValidator.h"
#include "engine/content/ResourceStore.h"
#include "engine/util/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// The content check reads every presentation asset by its kind and names the faulty files.
TEST(PresentationAssetCheckTest, FaultsOfEveryKindAreFoundAndNamed) {
  testing_support::TempFolder folder;
  struct File {
    const char* path;
    const char* text;
    bool faulty;
  };
  const std::vector<File> files = {
      {"Fx/Good.json", R"({"kind": "ParticleEffect", "bursts": [{"time": 0, "count": 3}]})", false},
      {"Fx/Bad.json", R"({"kind": "ParticleEffect", "shape": "Star"})", true},
      {"Anim/Clip.json",
       R"({"kind": "AnimationClip", "tracks": [{"property": "opacity", "keys": [[0, 1]]}]})",
       false},
      {"Anim/BadClip.json",
       R"({"kind": "AnimationClip", "tracks": [{"property": "glow", "keys": []}]})", true},
      {"Anim/Ctrl.json",
       R"({"kind": "AnimatorController", "states": [{"name": "A", "clip": "Anim/Clip"}]})", false},
      {"Anim/BadCtrl.json",
       R"({"kind": "AnimatorController", "states": [{"name": "A", "clip": "Anim/Missing"}]})",
       true},
      {"Sfx/Beep.json", R"({"kind": "Sound", "wave": "Square", "frequency": 440})", false},
      {"Sfx/Bad.json", R"({"kind": "Sound", "voices": [{"wave": "Harp"}]})", true},
      {"Mix/Master.json", R"({"kind": "MixerGroup", "volume": 0.8})", false},
      {"Mix/Sfx.json", R"({"kind": "MixerGroup", "parent": "Mix/Nowhere"})", true},
  };
  for (const File& f : files) {
    const auto file = folder.path() / f.path;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the check reads it.
    std::ofstream(file) << f.text;
  }
  ResourceStore::setDefaultRoot(folder.path());
  LogCapture log;
  const int faults = validateAssets(ResourceStore(folder.path()));
  // The default root is shared by the whole process, so it is cleared before the expectations run.
  ResourceStore::setDefaultRoot(std::nullopt);
  int expected = 0;
  for (const File& f : files) {
    if (!f.faulty) continue;
    ++expected;
    EXPECT_TRUE(log.contains(f.path)) << f.path;
  }
  // Each faulty file adds one, giving 5 here. A good file reported by mistake would raise the
  // count.
  EXPECT_EQ(faults, expected);
}

}  // namespace
}  // namespace engine
