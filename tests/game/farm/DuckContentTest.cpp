/*
 * Checks the shipped assets rather than game logic: that looks, items, animator parameters and the
 * farm scene fit together by name. The fixture makes a library over the real content folder
 * current for each test and puts the previous one back afterwards. Tests then load through that
 * library, and some finish by requiring that it recorded no faults. A renamed or missing asset
 * therefore fails here instead of during play.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/ItemObj.h"
#include "game/farm/MobObj.h"
#include "game/farm/VisualConfigList.h"
#include "support/TestWorld.h"

namespace {

using pondaro::MobObj;
using pondaro::VisualConfigList;

// The game's own content folder, as the program loads it.
class DuckContentTest : public ::testing::Test {
 protected:
  // Installing the new library returns the old one, which the destructor needs to restore. Both
  // the current library and the default root are shared settings, so leaving them changed would
  // affect later tests.
  DuckContentTest()
      : root_(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets"),
        library_(std::make_shared<engine::AssetLibrary>(engine::ResourceStore(root_))),
        previous_(engine::AssetLibrary::setCurrent(library_)) {
    engine::ResourceStore::setDefaultRoot(root_);
  }
  ~DuckContentTest() override {
    engine::ResourceStore::setDefaultRoot(std::nullopt);
    engine::AssetLibrary::setCurrent(previous_);
  }

  const MobObj& Duck() {
    engine::GameObject* duck = library_->templateObject("Prefabs/Duck");
    EXPECT_NE(duck, nullptr);
    EXPECT_EQ(duck->tag(), "Mob");
    return *duck->getComponent<MobObj>();
  }

  // Members are initialised in the order declared here, whatever the constructor lists. The root
  // must exist before the library that reads it, and the test world comes last so that it is built
  // with the new library already current.
  std::filesystem::path root_;
  std::shared_ptr<engine::AssetLibrary> library_;
  std::shared_ptr<engine::AssetLibrary> previous_;
  testing_support::TestWorld tw;
};

TEST_F(DuckContentTest, LooksHaveUniqueIdsThatNameTheirPlace) {
  std::set<std::string> ids;
  for (const auto& look : engine::loadAll<VisualConfigList>("VisualConfigs")) {
    // Inserting into a set reports false for a value already present, which is how a duplicate id
    // is caught.
    EXPECT_TRUE(ids.insert(look->id).second) << "two looks with id " << look->id;
    // The text before the first underscore names the folder. An id starting with Duck_ must
    // therefore lie in VisualConfigs/Duck, in a file named after the whole id.
    const std::string kind = look->id.substr(0, look->id.find('_'));
    EXPECT_EQ(look->path(), "VisualConfigs/" + kind + "/" + look->id);
    EXPECT_FALSE(look->configs.empty()) << look->id;
  }
  EXPECT_GE(ids.size(), 6u);
  EXPECT_EQ(library_->faultCount(), 0u);
}

TEST_F(DuckContentTest, EveryGradeOfTheDuckHasItsItemAndALookForEachPart) {
  const MobObj& duck = Duck();
  EXPECT_FALSE(duck.getItems.empty());
  EXPECT_FALSE(duck.giveItems.empty());
  ASSERT_EQ(duck.configs.size(), duck.parts.size());
  // The upper limit is included: a maxConfig of 2 would mean grades 0, 1 and 2, each needing its
  // own item and looks.
  for (int grade = 0; grade <= duck.maxConfig; ++grade) {
    SCOPED_TRACE(grade);
    EXPECT_NE(pondaro::ItemObj::loadAsset("Items/Duck_" + std::to_string(grade)), nullptr);
    for (const std::string& part : duck.parts) {
      // Only the text before the first comma is the part's name. Without a comma the whole string
      // is used, because substr accepts npos as a length.
      const std::string name = part.substr(0, part.find(','));
      const std::string id = "Duck_" + std::to_string(grade) + "_" + name;
      EXPECT_NE(VisualConfigList::loadAsset("VisualConfigs/Duck/" + id), nullptr) << id;
    }
  }
  for (const auto& product : duck.giveItems) {
    EXPECT_FALSE(product->dropSprite.empty()) << product->name() << " lies on the ground";
  }
}

TEST_F(DuckContentTest, TheDucksAnimatorHasTheFlagsAndTriggersItIsDrivenBy) {
  engine::GameObject* duck = library_->templateObject("Prefabs/Duck");
  ASSERT_NE(duck, nullptr);
  const auto* anim = duck->getComponent<MobObj>()->anim.get();
  ASSERT_NE(anim, nullptr);
  const engine::AnimatorController* controller = anim->controller.get();
  ASSERT_NE(controller, nullptr);
  using Type = engine::AnimatorParameterType;
  const std::pair<const char*, Type> parameters[] = {{"Walk", Type::Bool},
                                                     {"Display", Type::Bool},
                                                     {"Eat", Type::Trigger},
                                                     {"Poop", Type::Trigger}};
  for (const auto& [name, type] : parameters) {
    const int at = controller->parameterIndex(name);
    // A missing parameter gives a negative index, so the test has to stop here before the index is
    // cast to an unsigned type and used.
    ASSERT_GE(at, 0) << name;
    EXPECT_EQ(controller->parameters()[static_cast<size_t>(at)].type, type) << name;
  }
  for (const char* state : {"Idle", "Walk", "Eat", "Poop"}) {
    EXPECT_GE(controller->stateIndex(state), 0) << state;
  }
}

TEST_F(DuckContentTest, TheFarmHasTwoDucksOfDifferentLooksByThePond) {
  engine::SceneManager::install(tw.world(), library_);
  // The scene manager is installed first so that the scene is loaded from the same library whose
  // faults are counted at the end.
  tw.world().loadScene("Farm");
  const auto ducks = tw.world().findObjectsOfType<MobObj>();
  ASSERT_EQ(ducks.size(), 2u);
  // Different configs make the ducks look different, and different object names keep them apart in
  // the field that saves them.
  EXPECT_NE(ducks[0]->configs, ducks[1]->configs);
  EXPECT_NE(ducks[0]->gameObject().name(), ducks[1]->gameObject().name());
  const engine::Vec2 pond{-3.6f, 7.2f};
  for (const MobObj* duck : ducks) {
    EXPECT_EQ(duck->transform().parent()->gameObject().name(), "CropField") << "saved and updated";
    EXPECT_LT((duck->transform().position().xy() - pond).magnitude(), 4.0f);
  }
  EXPECT_EQ(library_->faultCount(), 0u);
}

}  // namespace
