/*
 * Runs two ad reward effects over a small scene and checks which plots they treat and when they
 * disappear. PlotProbe stands in for a plot: it is registered as a component with named
 * operations, which the scene's effects refer to by name, and it writes each call to a shared list
 * that the test compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/services/AdRewardEffect.h"
#include "game/support/GameContent.h"

namespace {

// A plot that records what was done to it.
class PlotProbe : public engine::Component {
 public:
  // The list is static and outlives the scene, which is why the test clears it before loading one.
  static std::vector<std::string>& Done() {
    static std::vector<std::string> done;
    return done;
  }
  void Water() { Done().push_back(name() + " watered"); }
  void Feed(int amount) { Done().push_back(name() + " fed " + std::to_string(amount)); }
};
ENGINE_REGISTER_COMPONENT(PlotProbe, "PlotProbe") {
  b.op("Water", &PlotProbe::Water);
  b.op("Feed", &PlotProbe::Feed);
}

// Near and Rock are both 1 unit from Cloud, within its radius of 1.5, but Rock has no PlotProbe.
// Far lies 6 away and is reached by Heap, which sits on it.
constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Near", "transform": {"position": [1, 0]}, "components": [{"type": "PlotProbe"},
      {"type": "BoxShape", "fields": {"size": [0.7, 0.7], "trigger": true}}]},
  {"name": "Far", "transform": {"position": [6, 0]}, "components": [{"type": "PlotProbe"},
      {"type": "BoxShape", "fields": {"size": [0.7, 0.7], "trigger": true}}]},
  {"name": "Rock", "transform": {"position": [0, 1]}, "components": [
      {"type": "BoxShape", "fields": {"size": [0.7, 0.7]}}]},
  {"name": "Cloud", "components": [{"type": "AdRewardEffect", "fields": {"lifetime": 2,
      "speed": 0, "radius": 1.5, "interval": 0.25, "plotComponent": "PlotProbe",
      "plotOperation": "Water"}}]},
  {"name": "Heap", "transform": {"position": [6, 0]}, "components": [{"type": "AdRewardEffect",
      "fields": {"lifetime": 1, "speed": 0, "radius": 1, "plotComponent": "PlotProbe",
      "plotOperation": "Feed", "passArgument": true, "operationArgument": 1}}]}]})";

class AdRewardEffectTest : public game_test::GameTest {};

TEST_F(AdRewardEffectTest, TreatsEachPlotBelowItOnceAndGoesAwayAfterItsLifetime) {
  PlotProbe::Done().clear();
  content.write("Scenes/Effects.json", kScene);
  LoadScene("Effects");
  // Several intervals of 0.25 pass here, yet Near is listed once. Heap's lifetime of 1 is over,
  // while Cloud's 2 ends during the later 0.6.
  tw.run(1.5f);
  EXPECT_EQ(PlotProbe::Done(), (std::vector<std::string>{"Near watered", "Far fed 1"}))
      << "once each, only plots, only within reach";
  EXPECT_EQ(world().find("Heap"), nullptr);
  ASSERT_NE(world().find("Cloud"), nullptr);
  tw.run(0.6f);
  EXPECT_EQ(world().find("Cloud"), nullptr);
}

}  // namespace
