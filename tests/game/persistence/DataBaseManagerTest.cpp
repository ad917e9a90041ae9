/*
 * Writes three look files into the test content, loads them through DataBaseManager and checks
 * lookup by id, the parsed fields and a repeated id.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/persistence/DataBaseManager.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::DataBaseManager;
using pondaro::VisualConfigList;

class DataBaseManagerTest : public game_test::GameTest {};

TEST_F(DataBaseManagerTest, LooksAreFoundByIdAndTheFirstOfAnIdWins) {
  content.write("VisualConfigs/A_StrawHat.json", R"({"kind": "VisualConfigList", "fields": {
      "id": "Hat_1", "type": "Hat", "ignoreType": ["Position", "Color"],
      "configs": [{"objName": "Hat", "objId": 2, "pos": [0, 0.25], "enable": true}]}})");
  content.write("VisualConfigs/B_Copy.json",
                R"({"kind": "VisualConfigList", "fields": {"id": "Hat_1", "type": "Cloth"}})");
  // The type is a number here and must come out as Cloth, just as a written name does.
  content.write("VisualConfigs/C_Blue.json",
                R"({"kind": "VisualConfigList", "fields": {"id": "Cloth_2", "type": 2}})");
  world().createObject("Data")->addComponent<DataBaseManager>();
  // No frame is stepped: adding the component already loads the lists and sets main.
  DataBaseManager& db = *DataBaseManager::main;
  // Three files hold two ids. B_Copy repeats Hat_1 and is dropped, so the name and type checked
  // below are those of A_StrawHat.
  EXPECT_EQ(db.VisualConfigLists().size(), 2u);
  EXPECT_TRUE(tw.log().contains("Loaded 2"));
  const VisualConfigList* hat = db.Find("Hat_1");
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->name(), "A_StrawHat");
  EXPECT_EQ(hat->type, VisualConfigList::VisualType::Hat);
  EXPECT_TRUE(hat->CheckIgnore(VisualConfigList::ConfigIgnore::Position));
  EXPECT_FALSE(hat->CheckIgnore(VisualConfigList::ConfigIgnore::Sprite));
  ASSERT_EQ(hat->configs.size(), 1u);
  EXPECT_EQ(hat->configs[0].objId, 2);
  EXPECT_EQ(db.Find("Cloth_2")->type, VisualConfigList::VisualType::Cloth);
  EXPECT_EQ(db.Find("Nothing"), nullptr);
}

}  // namespace
