/*
 * Writes small JSON looks and 4x4 SVG sprites into the test content, then applies them to a
 * character whose body parts are child objects with sprite renderers. A look's entries point at
 * parts by index, so the order in which a character's parts are added decides what each look
 * changes. The tests go from applying a look, to recording which looks are worn, cycling through
 * tracks, saving a part's state back into a look, and restoring worn ids after a restart.
 * Recording and applying are separate steps, and several tests check one without the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/farm/MultiVisualConfig.h"
#include "game/farm/VisualConfigSwaper.h"
#include "game/persistence/DataBaseManager.h"
#include "game/persistence/UserManager.h"
#include "game/support/GameContent.h"

namespace {

using engine::AssetRef;
using pondaro::MultiVisualConfig;
using pondaro::VisualConfigList;

// A look of one kind: entries "objId:sprite" at (objId, objId) shown or hidden.
std::string Look(const std::string& id, const std::string& type,
                 const std::vector<std::pair<int, bool>>& entries,
                 const std::string& ignore = "[]") {
  // Entries are joined by hand, with a comma before each one except the first, so an empty list
  // still gives valid JSON ("configs": []). The object number is also used for both coordinates:
  // {1, false} becomes objId 1 at pos [1, 1] with enable false.
  std::string configs;
  for (const auto& [objId, shown] : entries) {
    if (!configs.empty()) configs += ",";
    const std::string n = std::to_string(objId);
    configs += R"({"objId": )" + n + R"(, "pos": [)" + n + ", " + n + R"(], "enable": )" +
               (shown ? "true" : "false") + R"(, "sprite": "Sprites/)" + id +
               R"(", "sColor": "#FF0000"})";
  }
  // The ignore text goes in unquoted, so it must itself be a JSON array, such as ["Position",
  // "Color"]. The id also names the sprite, so a look that gets applied needs a matching file
  // under Sprites.
  return R"({"kind": "VisualConfigList", "fields": {"id": ")" + id + R"(", "type": ")" + type +
         R"(", "ignoreType": )" + ignore + R"(, "configs": [)" + configs + "]}}";
}

class MultiVisualConfigTest : public game_test::GameTest {
 protected:
  MultiVisualConfigTest() {
    // Look0 to Look2 belong to the ids that the ignore test builds from its case numbers. A fourth
    // case there would need a Look3 here.
    for (const char* sprite :
         {"Cloth_Blue", "Hat_Straw", "Hat_Cap", "Gloves_Red", "Odd", "Look0", "Look1", "Look2"}) {
      content.write(std::string("Sprites/") + sprite + ".svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    }
    content.write("VisualConfigs/Cloth_Blue.json", Look("Cloth_Blue", "Cloth", {{0, true}}));
    content.write("VisualConfigs/Hat_Straw.json", Look("Hat_Straw", "Hat", {{1, true}}));
    content.write("VisualConfigs/Hat_Cap.json", Look("Hat_Cap", "Hat", {{1, true}}));
    // The gloves look hides its object, so a test can tell that it was applied by seeing part 2
    // turn inactive.
    content.write("VisualConfigs/Gloves_Red.json", Look("Gloves_Red", "Gloves", {{2, false}}));
  }

  // A character with `count` sprite objects (named Cloth, Hat, Gloves, ...).
  MultiVisualConfig& Character(size_t count = 3) {
    // Four names are available, so count must not go above 4; a larger one would read past the end
    // of the array.
    static const char* names[] = {"Cloth", "Hat", "Gloves", "Hair"};
    engine::GameObject* go = world().createObject("Farmer");
    auto* holder = go->addComponent<MultiVisualConfig>();
    for (size_t k = 0; k < count; ++k) {
      engine::GameObject* part = world().createObject(names[k], &go->transform());
      part->addComponent<engine::SpriteRenderer>();
      // The position in ConfigObjs is the objId that looks refer to: 0 is Cloth, 1 is Hat, 2 is
      // Gloves and 3 is Hair.
      holder->ConfigObjs.emplace_back(part);
    }
    return *holder;
  }
  static engine::SpriteRenderer& Part(MultiVisualConfig& c, size_t k) {
    return *c.ConfigObjs[k]->getComponent<engine::SpriteRenderer>();
  }
  // Takes the bare id; the folder is added here and the path carries no ".json", unlike the names
  // used when writing content.
  static AssetRef<VisualConfigList> Ref(const std::string& id) {
    return AssetRef<VisualConfigList>("VisualConfigs/" + id);
  }
};

// With three parts, the Odd look hides part 0, then meets object 5 and stops, so its last entry
// for part 1 is not reached. The Below look starts with -1, so not even its valid entry for part 0
// takes effect.
TEST_F(MultiVisualConfigTest, EntriesApplyUntilTheFirstObjectOutsideTheList) {
  content.write("VisualConfigs/Odd.json", Look("Odd", "Non", {{0, false}, {5, true}, {1, false}}));
  content.write("VisualConfigs/Below.json", Look("Below", "Non", {{-1, false}, {0, false}}));
  MultiVisualConfig& farmer = Character();
  // Below has to run before Odd: once Odd has hidden part 0, the check that Below left it active
  // could no longer hold.
  farmer.SetConfig(Ref("Below").get());
  EXPECT_TRUE(farmer.ConfigObjs[0]->activeSelf()) << "a negative index stops at once";
  farmer.SetConfig(Ref("Odd").get());
  EXPECT_FALSE(farmer.ConfigObjs[0]->activeSelf());
  EXPECT_EQ(Part(farmer, 0).sprite().path(), "Sprites/Odd");
  EXPECT_TRUE(farmer.ConfigObjs[1]->activeSelf()) << "entries after object 5 are skipped";
  EXPECT_TRUE(Part(farmer, 1).sprite().empty());
}

TEST_F(MultiVisualConfigTest, IgnoredPropertiesStayAsTheyAre) {
  struct Case {
    const char* ignore;
    bool moved;
    bool tinted;
    bool spriteSet;
    bool shownSet;
  };
  // Each row gives the ignore list and, for position, colour, sprite and active state, whether the
  // look may change it.
  const Case cases[] = {{"[]", true, true, true, true},
                        {R"(["Position", "Color"])", false, false, true, true},
                        {R"(["Sprite", "Active"])", true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ignore);
    // The case number comes from pointer subtraction, which works because c is a reference into
    // the array; a copied loop variable would have an unrelated address. The ids are Look0, Look1
    // and Look2.
    const std::string id = std::string("Look") + std::to_string(&c - cases);
    content.write("VisualConfigs/" + id + ".json", Look(id, "Hat", {{1, false}}, c.ignore));
    MultiVisualConfig& farmer = Character();
    farmer.SetConfig(Ref(id).get());
    engine::GameObject& hat = *farmer.ConfigObjs[1];
    EXPECT_EQ(hat.transform().localPosition() == engine::Vec3(1, 1, 0), c.moved);
    EXPECT_EQ(Part(farmer, 1).color() == engine::Color(1, 0, 0, 1), c.tinted);
    EXPECT_EQ(!Part(farmer, 1).sprite().empty(), c.spriteSet);
    // The look hides the hat, so an inactive object means that the active state was taken over
    // from it.
    EXPECT_EQ(!hat.activeSelf(), c.shownSet);
  }
}

// Ids hold one look per type. After Hat_Straw and Cloth_Blue, adding Hat_Cap removes Hat_Straw and
// appends itself, which gives Cloth_Blue, Hat_Cap. SaveTrackValues swaps the hat in the same way.
TEST_F(MultiVisualConfigTest, ASecondHatReplacesTheFirstAndGoesToTheEndOfTheIds) {
  MultiVisualConfig& farmer = Character();
  farmer.AddConfigData(Ref("Hat_Straw"));
  farmer.AddConfigData(Ref("Cloth_Blue"));
  farmer.AddConfigData(Ref("Hat_Cap"));
  EXPECT_EQ(farmer.GetCurrentVisualIds(), (std::vector<std::string>{"Cloth_Blue", "Hat_Cap"}));
  EXPECT_TRUE(Part(farmer, 1).sprite().empty()) << "recorded, not applied";
  farmer.SaveTrackValues(Ref("Hat_Straw"));
  EXPECT_EQ(farmer.GetCurrentVisualIds(), (std::vector<std::string>{"Cloth_Blue", "Hat_Straw"}));
  farmer.AddConfig(Ref("Gloves_Red"));
  EXPECT_EQ(farmer.GetCurrentVisualIds(),
            (std::vector<std::string>{"Cloth_Blue", "Hat_Straw", "Gloves_Red"}));
  EXPECT_FALSE(farmer.ConfigObjs[2]->activeSelf()) << "AddConfig applies the look";
}

// With three tracks and a start at 0, -1 wraps to 2, +1 wraps back to 0, and a step of 2 lands on
// 2 again.
TEST_F(MultiVisualConfigTest, CyclingWrapsBothWaysAndAppliesWhenAsked) {
  MultiVisualConfig& farmer = Character();
  farmer.ConfigTracks = {Ref("Cloth_Blue"), Ref("Hat_Straw"), Ref("Gloves_Red")};
  farmer.PrevNext(-1);
  EXPECT_EQ(farmer.CurrentTrack(), 2);
  EXPECT_TRUE(farmer.ConfigObjs[2]->activeSelf()) << "not applied without configOnPrevNext";
  farmer.PrevNext(1);
  EXPECT_EQ(farmer.CurrentTrack(), 0);
  // The same track 2 was reached earlier without effect; with the flag set, landing on Gloves_Red
  // now hides part 2.
  farmer.configOnPrevNext = true;
  farmer.PrevNext(2);
  EXPECT_EQ(farmer.CurrentTrack(), 2);
  EXPECT_FALSE(farmer.ConfigObjs[2]->activeSelf());
}

TEST_F(MultiVisualConfigTest, AShowcaseCharacterCyclesOnItsOwn) {
  MultiVisualConfig& farmer = Character();
  farmer.ConfigTracks = {Ref("Cloth_Blue"), Ref("Hat_Straw"), Ref("Gloves_Red")};
  // The swaper sits on the same object as the character's MultiVisualConfig. It moves on once at
  // the first step, then about every 0.5 s: track 0 to 1, then 2, then around to 0.
  farmer.gameObject().addComponent<pondaro::VisualConfigSwaper>()->time = 0.5f;
  tw.step();
  EXPECT_EQ(farmer.CurrentTrack(), 1);
  tw.run(0.51f);
  EXPECT_EQ(farmer.CurrentTrack(), 2);
  tw.run(0.5f);
  EXPECT_EQ(farmer.CurrentTrack(), 0);
}

TEST_F(MultiVisualConfigTest, SavingALookRecordsTheObjectsOfItsKindRoundedToHundredths) {
  // Four parts bring in Hair, whose name is close to Hat but does not contain it, so it must stay
  // out of the saved hat look.
  MultiVisualConfig& farmer = Character(4);
  farmer.ConfigTracks = {Ref("Hat_Straw")};
  // 0.125 and 0.375 are exact in binary, so they are true ties at two decimals: 12.5 hundredths
  // goes to 12 and 37.5 goes to 38. Rounding halves away from zero would give 0.13 for the first.
  farmer.ConfigObjs[1]->transform().setLocalPosition({0.125f, 0.375f, 0});
  farmer.ConfigObjs[1]->setActive(false);
  Part(farmer, 1).setColor({0, 1, 0, 1});
  // There is a single track, so 7 is out of range; saving has to bring the index back to 0 and
  // still find Hat_Straw.
  farmer.currentTrack = 7;
  farmer.SaveConfig();
  EXPECT_EQ(farmer.CurrentTrack(), 0);
  // The look is fetched again by its path, so the changes are seen through a fresh reference and
  // not through the one held in ConfigTracks.
  const VisualConfigList& hat = *Ref("Hat_Straw").get();
  ASSERT_EQ(hat.configs.size(), 1u) << "only objects whose name holds \"Hat\"";
  EXPECT_EQ(hat.configs[0].objId, 1);
  EXPECT_EQ(hat.configs[0].objName, "Hat");
  EXPECT_FALSE(hat.configs[0].enable);
  EXPECT_EQ(hat.configs[0].pos, engine::Vec2(0.12f, 0.38f)) << "halves go to the even hundredth";
  EXPECT_EQ(hat.configs[0].sColor, engine::Color(0, 1, 0, 1));
}

// Head is nested inside Body and is still found, after its parent, while Shadow is left out for
// lack of the Visual tag. The second GetObjs call must not add the same objects again.
TEST_F(MultiVisualConfigTest, AuthoringCollectsTheVisualObjectsOnce) {
  engine::GameObject* go = world().createObject("Duck");
  auto* holder = go->addComponent<MultiVisualConfig>();
  engine::GameObject* body = world().createObject("Body", &go->transform());
  body->setTag("Visual");
  world().createObject("Shadow", &go->transform());
  engine::GameObject* head = world().createObject("Head", &body->transform());
  head->setTag("Visual");
  holder->GetObjs(nullptr);
  holder->GetObjs(nullptr);
  ASSERT_EQ(holder->ConfigObjs.size(), 2u);
  EXPECT_EQ(holder->ConfigObjs[0].get(), body);
  EXPECT_EQ(holder->ConfigObjs[1].get(), head);
}

TEST_F(MultiVisualConfigTest, TheWornIdsSurviveARestartAndDrawTheSameLooks) {
  content.write("Scenes/Room.json", R"({"kind": "Scene", "objects": [{"name": "Managers",
      "components": [{"type": "UserManager"}, {"type": "DataBaseManager"}]}]})");
  LoadScene("Room");
  tw.step();
  MultiVisualConfig& farmer = Character();
  for (const char* id : {"Hat_Cap", "Cloth_Blue", "Hat_Straw", "Gloves_Red"}) {
    const auto& look = pondaro::DataBaseManager::main->VisualConfigLists().at(id);
    // SetConfig changes the parts and AddConfigData records the id; neither is relied on here to
    // do the other's work. Hat_Cap comes first and is later pushed out by Hat_Straw.
    farmer.SetConfig(look.get());
    farmer.AddConfigData({look, look->path()});
  }
  std::vector<std::string> worn = farmer.GetCurrentVisualIds();
  ASSERT_EQ(worn, (std::vector<std::string>{"Cloth_Blue", "Hat_Straw", "Gloves_Red"}));
  // Hat_Gone matches no look in the content. It goes in front, so the three real looks after it
  // must still be applied when the saved ids are replayed.
  worn.insert(worn.begin(), "Hat_Gone");
  pondaro::UserManager::main->UserData().SetCosmeticsIds(worn);
  pondaro::UserManager::main->SaveData();

  Restart("Room");
  tw.step();
  // Read through UserManager::main again after the restart, so the ids come from what SaveData
  // stored.
  const std::vector<std::string>& saved = pondaro::UserManager::main->UserData().currentCosmetics;
  EXPECT_EQ(saved, worn);
  // The new character starts with no looks, so whatever it shows comes from the saved ids alone.
  MultiVisualConfig& again = Character();
  for (const std::string& id : saved) again.SetConfig(pondaro::DataBaseManager::main->Find(id));
  EXPECT_EQ(Part(again, 0).sprite().path(), "Sprites/Cloth_Blue");
  EXPECT_EQ(Part(again, 1).sprite().path(), "Sprites/Hat_Straw");
  EXPECT_FALSE(again.ConfigObjs[2]->activeSelf());
}

}  // namespace
