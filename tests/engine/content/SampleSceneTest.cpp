/*
 * Loads the Sample scene from the source tree's assets into a test world and plays it for about a
 * second. It checks that the scene loads without faults, that references between objects lead to
 * the right targets, and that the authored button click reaches the counter and the lid.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/content/samples/SampleCounter.h"
#include "engine/content/samples/SampleItem.h"
#include "engine/content/samples/SampleShelf.h"
#include "engine/content/samples/SampleSpinner.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

using namespace engine::samples;

namespace {

TEST(SampleSceneTest, TheSampleSceneRunsItsAuthoredCalls) {
  auto library = std::make_shared<engine::AssetLibrary>(
      engine::ResourceStore(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets"));
  // The swap hands back the library used before, which is put back at the end. The inner block
  // destroys the world first, while the sample library is still current.
  auto previous = engine::AssetLibrary::setCurrent(library);
  {
    testing_support::TestWorld tw;
    engine::SceneManager::install(tw.world());
    tw.world().loadScene("Sample");
    EXPECT_EQ(library->faultCount(), 0u);
    engine::GameObject* counterObject = tw.world().find("Counter");
    ASSERT_NE(counterObject, nullptr);
    auto* counter = counterObject->getComponent<SampleCounter>();
    engine::GameObject* lid = tw.world().find("Crate/Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(counter->shown.get(), lid);
    auto* shelf = tw.world().find("Crate")->getComponent<SampleShelf>();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->lid.get(), lid);
    EXPECT_EQ(shelf->spinner.get(), lid->getComponent<SampleSpinner>());
    EXPECT_GT(shelf->worth(), 0);
    const int before = counter->count;
    // Just over one second, so exactly one click falls within the run.
    tw.run(1.05f);  // the button clicks itself once a second
    // One click adds the counter's own step and a further 5.
    EXPECT_EQ(counter->count, before + counter->step + 5);
    EXPECT_FALSE(lid->activeSelf()) << "the click toggled the lid";
    // The shelf sells into the shared item definition.
    auto acorn = SampleItem::loadAsset("Samples/Items/Acorn");
    ASSERT_NE(acorn, nullptr);
    EXPECT_EQ(shelf->featured, acorn);
    const int amount = acorn->amount;
    shelf->sell(2);
    // Loading the path again gives the same shared definition, so the sale shows up here.
    EXPECT_EQ(SampleItem::loadAsset("Samples/Items/Acorn")->amount, amount + 2);
  }
  engine::AssetLibrary::setCurrent(previous);
}

}  // namespace
