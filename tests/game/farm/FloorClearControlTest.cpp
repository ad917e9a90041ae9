/*
 * Checks that a floor with a FloorClearControl sets its material's cutoff from the player level
 * stored in the preferences, and not before a second has passed.
 */
#include <gtest/gtest.h>

#include "AreaWorld.h"
#include "engine/content/AssetLibrary.h"
#include "engine/render/CutoffMesh.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/farm/FloorClearControl.h"

namespace farm_test {
namespace {

// The floor's threshold is cutOffStep x (level - 1) less its smoothing, a second after it appears.
TEST_F(AreaTest, AClearingFloorOpensWithThePlayersLevel) {
  content.write("Materials/Floor.json", R"({"kind": "Material", "fields": {
      "floats": [{"name": "_Cutoff", "value": 0}, {"name": "_Smoothing", "value": -0.12}]}})");
  struct Case {
    int level;
    float cutoff;
  };
  // With a step of 0.1 and a smoothing of -0.12, level 4 gives 0.1 x 3 + 0.12 = 0.42, level 1
  // gives 0 + 0.12, and level 0 gives -0.1 + 0.12 = 0.02.
  for (const Case c : {Case{4, 0.42f}, Case{1, 0.12f}, Case{0, 0.02f}}) {
    SCOPED_TRACE(c.level);
    // Each pass changes the cutoff of its material; the next one has to start from the file's 0
    // again.
    content.reopen();
    engine::prefs().setInt("Level", c.level);
    auto material = engine::AssetLibrary::current().load<engine::Material>("Materials/Floor");
    auto* floor = world().createObject("Floor")->addComponent<pondaro::FloorClearControl>();
    floor->cutOffStep = 0.1f;
    floor->mat = engine::AssetRef<engine::Material>(material, "Materials/Floor");
    tw.run(0.9f);
    EXPECT_FLOAT_EQ(floor->smothness, -0.12f);
    EXPECT_FLOAT_EQ(material->getFloat(engine::CutoffMesh::kCutoff), 0);
    tw.run(0.2f);
    EXPECT_NEAR(material->getFloat(engine::CutoffMesh::kCutoff), c.cutoff, 1e-6f);
  }
}

}  // namespace
}  // namespace farm_test
