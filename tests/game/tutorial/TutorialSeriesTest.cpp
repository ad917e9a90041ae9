/*
 * Checks where the tutorial takes its lessons from: a series template named in the scene, an
 * override, or lessons placed in the scene itself. The fixture writes two templates, Start loads a
 * scene around a chosen series name, and the tests compare the listed blocks with the probes that
 * were triggered. A list holds the whole series, while only its first lesson is triggered at the
 * start. The probe record and the override are static, so the fixture resets them around the
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "engine/scene/World.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using pondaro::TutorialManager;
using tutorial_test::ProbeBlock;
using Names = std::vector<std::string>;

// A series of probe lessons as a template.
std::string Series(const std::string& root, const Names& lessons) {
  std::string children;
  for (const std::string& name : lessons) {
    // The comma goes before each lesson but the first, so {"A", "B"} gives two objects parted by
    // one comma and no lessons give an empty array.
    children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + name +
                R"(", "components": [{"type": "ProbeBlock"}]})";
  }
  return R"({"kind": "Template", "root": {"name": ")" + root + R"(", "children": [)" + children +
         "]}}";
}

// The tutorial object names its series; `placed` lessons may also sit below it in the scene.
std::string Scene(const std::string& series, bool placed) {
  const std::string lessons = placed ? R"(, "children": [{"name": "Placed", "children": [
                  {"name": "P", "components": [{"type": "ProbeBlock"}]}]}])"
                                     : "";
  return R"({"kind": "Scene", "objects": [
  {"name": "Tutorial", "components": [{"type": "TutorialManager",
      "fields": {"tutorialCanvas": "Overlay", "series": ")" +
         series + R"("}}])" + lessons + R"(},
  {"name": "Overlay", "active": false, "components": [{"type": "TutorialCanvas"}]}]})";
}

class TutorialSeriesTest : public game_test::GameTest {
 protected:
  TutorialSeriesTest() {
    content.write("Prefabs/Tutorial/Main.json", Series("Main", {"A", "B"}));
    content.write("Prefabs/Tutorial/Numbered.json", Series("Numbered", {"C", "D", "E"}));
    ProbeBlock::Triggered().clear();
  }
  ~TutorialSeriesTest() override { TutorialManager::seriesOverride.reset(); }
  // The series has been picked by the end of this call, so an override has to be set before it.
  void Start(const std::string& series, bool placed) {
    content.write("Scenes/Series.json", Scene(series, placed));
    LoadScene("Series");
    tw.step();
  }
  Names Listed() {
    Names names;
    for (const auto& block : TutorialManager::main->TutorialBlocks())
      names.push_back(block->gameObject().name());
    return names;
  }
};

TEST_F(TutorialSeriesTest, TheTutorialObjectLoadsTheSeriesItNames) {
  Start("Prefabs/Tutorial/Main", false);
  EXPECT_EQ(Listed(), (Names{"A", "B"}));
  EXPECT_EQ(ProbeBlock::Triggered(), Names{"A"});
  EXPECT_NE(world().find("Tutorial/Main/B"), nullptr) << "below the tutorial object";
}

TEST_F(TutorialSeriesTest, TheChosenSeriesReplacesTheNamedAndThePlacedOnes) {
  TutorialManager::seriesOverride = "Prefabs/Tutorial/Numbered";
  Start("Prefabs/Tutorial/Main", true);
  EXPECT_EQ(Listed(), (Names{"C", "D", "E"}));
  EXPECT_EQ(ProbeBlock::Triggered(), Names{"C"});
  EXPECT_EQ(world().find("Tutorial/Main"), nullptr);
}

TEST_F(TutorialSeriesTest, WithoutASeriesThePlacedLessonsRun) {
  Start("", true);
  EXPECT_EQ(Listed(), Names{"P"});
  EXPECT_EQ(ProbeBlock::Triggered(), Names{"P"});
}

TEST_F(TutorialSeriesTest, AMissingSeriesIsLoggedAndTheTutorialCountsAsFinished) {
  // No template of this name is written, so the list stays empty, and an empty list has to count
  // as finished rather than leave the tutorial pending.
  Start("Prefabs/Tutorial/Gone", false);
  EXPECT_TRUE(tw.log().contains("no tutorial series \"Prefabs/Tutorial/Gone\""));
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(TutorialManager::main->TutorialFinished());
}

}  // namespace
