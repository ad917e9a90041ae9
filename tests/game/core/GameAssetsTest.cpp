/*
 * Loads the real content definitions from the source tree and checks what game code expects of
 * them: item ids, crop numbers and tool strengths. The fixture makes its own asset library the
 * current one for the length of a test, so the static loaders read from it. The tests finish by
 * asking that library for its fault count, which must be zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "game/core/CropClass.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/persistence/InventoryManager.h"
#include "support/TestWorld.h"

namespace {

using pondaro::CropClass;
using pondaro::InventoryManager;
using pondaro::ItemObj;
using pondaro::ToolClass;

// The game's own content folder, as the program loads it.
class GameAssetsTest : public ::testing::Test {
 protected:
  GameAssetsTest()
      : library_(std::make_shared<engine::AssetLibrary>(
            engine::ResourceStore(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets"))),
        previous_(engine::AssetLibrary::setCurrent(library_)) {}
  ~GameAssetsTest() override { engine::AssetLibrary::setCurrent(previous_); }

  // Must stay declared before previous_: members are initialised in this order, and the
  // initialiser of previous_ passes library_ to setCurrent. The library that was current before is
  // kept there and put back by the destructor.
  std::shared_ptr<engine::AssetLibrary> library_;
  std::shared_ptr<engine::AssetLibrary> previous_;
  testing_support::TestWorld tw;
};

TEST_F(GameAssetsTest, TheInventoryListGivesTheIdsTheGameRelyOn) {
  // Created inactive so that the list is assigned before setActive(true) brings the component to
  // life.
  engine::GameObject* go = tw.world().createObject("Inventory", nullptr, false);
  go->addComponent<InventoryManager>()->inventoryList =
      engine::AssetRef<pondaro::InventoryList>("Items/InventoryList");
  go->setActive(true);
  const std::pair<int, const char*> ids[] = {
      {1, "Grass"}, {2, "Carrot"}, {8, "Coins"}, {9, "Poop"}, {18, "Pebble"}};
  for (const auto& [id, name] : ids) {
    ItemObj* item = InventoryManager::ReturnItemID(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->name(), name);
  }
  const auto inventory = InventoryManager::main->inventory;
  EXPECT_EQ(inventory.size(), ItemObj::loadAll("Items").size())
      << "every item is in the list, so no id depends on the folder's order";
  int seeds = 0;
  for (const auto& item : inventory) seeds += item->type == ItemObj::types::seed;
  EXPECT_GE(seeds, 2) << "the seed selector needs two seeds";
  EXPECT_TRUE(InventoryManager::ReturnItemID(9)->dropMove) << "droppings roll";
  EXPECT_EQ(library_->faultCount(), 0u);
}

TEST_F(GameAssetsTest, CropsAreNumberedByTheirPlaceInTheFolder) {
  const auto crops = CropClass::loadAll("Crops/");
  ASSERT_EQ(crops.size(), 6u);
  for (size_t k = 0; k < crops.size(); ++k) {
    // The id has to equal the position in the loaded list, so a crop inserted between two others
    // shifts the numbers after it, including positions 1, 4 and 5 checked below.
    EXPECT_EQ(crops[k]->id, static_cast<int>(k)) << crops[k]->path();
    for (const auto& sprite : crops[k]->cropSprites) EXPECT_TRUE(sprite) << sprite.path();
  }
  // A plot's crop 0 means nothing planted: no seed to find there, nothing to show.
  EXPECT_FALSE(crops[0]->seedItem);
  EXPECT_TRUE(crops[0]->cropSprites.empty());
  for (size_t k = 1; k < crops.size(); ++k) {
    EXPECT_TRUE(crops[k]->seedItem) << crops[k]->path();
    EXPECT_GE(crops[k]->cropSprites.size(), 2u) << crops[k]->path();
  }
  EXPECT_EQ(crops[1]->seedItem->name(), "Carrot");
  EXPECT_EQ(crops[4]->seedItem->name(), "Grass") << "the grass identity";
  EXPECT_EQ(crops[5]->seedItem->name(), "Wheat");
  EXPECT_EQ(library_->faultCount(), 0u);
}

TEST_F(GameAssetsTest, EveryToolKindHasADefinitionAndDecayingToolsCarryTheirStrength) {
  std::set<ToolClass::tools> kinds;
  for (const auto& tool : ToolClass::loadAll("Tools")) {
    kinds.insert(tool->toolType);
    EXPECT_GT(tool->topStrength, 0) << tool->name();
    // A definition must start at full strength, not partly worn.
    EXPECT_EQ(tool->strength, tool->topStrength) << tool->name();
    // Only decaying tools need an item, because wear is written to the item's amount.
    if (tool->decay) {
      ASSERT_TRUE(tool->toolItem) << tool->name();
      EXPECT_EQ(tool->toolItem->type, ItemObj::types::tool);
    }
  }
  // The kinds poop and non also have names, but no definition is demanded for them here.
  for (auto kind : {ToolClass::tools::hand, ToolClass::tools::cut, ToolClass::tools::plow,
                    ToolClass::tools::plant, ToolClass::tools::water, ToolClass::tools::build,
                    ToolClass::tools::pickup}) {
    EXPECT_TRUE(kinds.contains(kind)) << ToolClass::ToolName(kind);
  }
  EXPECT_EQ(library_->faultCount(), 0u);
}

}  // namespace
