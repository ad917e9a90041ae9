// The pet popup: sale values and the sale, breeding into an egg, re-rolled looks.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/SpawnEgg.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PetPopup.h"
#include "tests/game/farm/DuckWorld.h"

namespace duck_test {
namespace {

using pondaro::MobObj;
using pondaro::PetPopup;

// Builds a popup with just the labels and buttons the tests read, and adds the egg prefab and coin
// sound to what DuckTest provides. Tests call Start first, then Popup, then spawn ducks and select
// one.
class PetPopupTest : public DuckTest {
 protected:
  PetPopupTest() {
    content.write("Prefabs/SpawnEgg_Duck.json", R"({"kind": "Template", "root": {
      "name": "SpawnEgg_Duck", "tag": "Egg",
      "components": [{"type": "SpawnEgg", "fields": {"spawnName": "Duck"}}]}})");
    content.write("SFX/Coins.json", R"({"duration": 0.1, "voices": [{"wave": "Sine"}]})");
  }
  PetPopup& Popup() {
    engine::GameObject* go = world().createObject("PetPopup");
    auto* pet = go->addComponent<PetPopup>();
    // Label and Shown look objects up by these names, so a name must be spelled the same here and
    // in the tests.
    for (const char* name :
         {"HappyTxt", "MobBreedTxt", "SellText", "LifeTxt", "ValuesTxt", "TitleText", "TypeTxt"}) {
      engine::GameObject* label = world().createObject(name, &go->transform());
      pet->texts.emplace_back(label->addComponent<engine::Text>());
    }
    for (const char* name :
         {"BTN_Sell", "BTN_Reroll", "BTN_Breed", "BTN_OffBreed", "BTN_OnBreed"}) {
      pet->objs.emplace_back(world().createObject(name, &go->transform()));
    }
    pet->breedDisplay = world().createObject("Breed", &go->transform());
    // Both keys hold the value 1, so the curve is flat and sampling it between 0 and 1 brings no
    // variation into the tests.
    pet->chance.keys = {{0, 1}, {1, 1}};
    tw.step();
    return *pet;
  }
  MobObj& Duck(int grade, int life, const std::string& name) {
    // Grade and love are set in the callback handed to Spawn, while the name is set on the
    // finished object afterwards.
    MobObj& duck = Spawn({}, [&](MobObj& d) {
      d.configNow = grade;
      d.lifeNow = life;
    });
    duck.gameObject().setName(name);
    return duck;
  }
  std::string Label(PetPopup& pet, const std::string& name) {
    for (const auto& t : pet.texts) {
      if (t->gameObject().name() == name) return t->text();
    }
    // An unknown label gives a text that no test expects, so a misspelt name shows up as a failed
    // comparison.
    return "missing";
  }
  bool Shown(PetPopup& pet, const std::string& name) {
    for (const auto& o : pet.objs) {
      if (o->name() == name) return o->activeSelf();
    }
    // An unknown button reads the same as a hidden one, so a misspelt name would let an
    // EXPECT_FALSE pass.
    return false;
  }
  int Coins() {
    auto* coins = pondaro::InventoryManager::ReturnItem("Coins", false);
    return pondaro::UserManager::main->GetItem(coins)->amount;
  }
  // The egg that breeding laid, after the half-second delay.
  std::vector<std::string> BreedEgg(PetPopup& pet) {
    // Breeding mode has to be on before Breed is called, and the full second that follows outlasts
    // the delay.
    pet.SetBreed(1);
    pet.Breed();
    tw.run(1);
    pondaro::SpawnEgg* egg = pet.newEgg.get();
    // No egg gives an empty list, which keeps "nothing was laid" apart from an egg with five
    // pieces of data.
    return egg ? engine::text::split(egg->spawnData, '/') : std::vector<std::string>{};
  }
};

// The value is (rndGrowth + 2.5) x (lifeNow + maxGrowth + configNow) as a whole number. Row two is
// 3.5 x 4 = 14, and the last row is 2.6 x 2 = 5.2, which becomes 5.
TEST_F(PetPopupTest, SaleValuesFollowGrowthLoveAndGrade) {
  struct Case {
    float rnd;
    int life, maxGrowth, grade, value;
  };
  // The first row is the worked example: (0.5 + 2.5) x (10 + 20 + 2).
  for (const Case& c : {Case{0.5f, 10, 20, 2, 96}, Case{1, 0, 3, 1, 14}, Case{0, 0, 0, 0, 0},
                        Case{0.1f, 1, 1, 0, 5}}) {
    // SaleValue is static and works on a bare MobObj with four fields set, so no scene has to be
    // started.
    MobObj duck;
    duck.rndGrowth = c.rnd;
    duck.lifeNow = c.life;
    duck.maxGrowth = c.maxGrowth;
    duck.configNow = c.grade;
    EXPECT_EQ(PetPopup::SaleValue(duck), c.value) << c.rnd << " " << c.life;
  }
}

TEST_F(PetPopupTest, SellingTheWorkedExampleAddsItsPriceAndSavesAtOnce) {
  Start();
  PetPopup& pet = Popup();
  MobObj& duck = Spawn({}, [](MobObj& d) {
    d.rndGrowth = 0.5f;
    d.lifeNow = 10;
    d.maxLife = 50;
    d.maxGrowth = 20;
    d.configNow = 2;
  });
  // Puts the duck into the farm file first. If the sale did not write the farm again, the duck
  // would be back after the restart below.
  Save();
  pet.SelectedSetup(&duck.gameObject());
  EXPECT_EQ(Label(pet, "SellText"), "Sell +96");
  EXPECT_EQ(Label(pet, "LifeTxt"), "10 / 50");
  // The shown level is one above the grade, which is 2 here.
  EXPECT_EQ(Label(pet, "ValuesTxt"), "LVL: 3");
  const int before = Coins();
  pet.SellMob();
  EXPECT_EQ(Coins(), before + 96);
  EXPECT_EQ(Played("Coins"), 1);
  EXPECT_EQ(pet.mob.get(), nullptr);
  // Killed right after the sale, with no quit: the sale itself stored coins and farm.
  tw.restart();
  content.reopen();
  // Statics are cleared before the scene is loaded, so the coins and ducks counted next come from
  // stored data and not from objects of the earlier run.
  ResetStatics();
  LoadScene("Farm");
  tw.step(2);
  EXPECT_EQ(Coins(), before + 96);
  EXPECT_EQ(CountNamed("Duck"), 0);
}

TEST_F(PetPopupTest, AWorthlessDuckFarts) {
  Start();
  PetPopup& pet = Popup();
  // A growth factor of -2.5 makes the first bracket 0, so the price is 0 whatever life, growth and
  // grade the spawned duck has.
  MobObj& duck = Spawn({}, [](MobObj& d) { d.rndGrowth = -2.5f; });
  pet.SelectedSetup(&duck.gameObject());
  pet.SellMob();
  EXPECT_EQ(Played("Coins"), 0);
  EXPECT_GE(Played("Fart"), 1);
}

TEST_F(PetPopupTest, ButtonsFollowTheModeAndTheLove) {
  Start();
  PetPopup& pet = Popup();
  MobObj& duck = Duck(1, 5, "Daisy");
  Duck(1, 5, "Donald");
  pet.SelectedSetup(&duck.gameObject());
  EXPECT_TRUE(Shown(pet, "BTN_Sell"));
  EXPECT_TRUE(Shown(pet, "BTN_OnBreed"));
  EXPECT_FALSE(Shown(pet, "BTN_Reroll"));
  EXPECT_FALSE(Shown(pet, "BTN_Breed"));
  pet.SetBreed(1);
  EXPECT_FALSE(Shown(pet, "BTN_Sell"));
  EXPECT_TRUE(Shown(pet, "BTN_Breed"));
  EXPECT_TRUE(Shown(pet, "BTN_OffBreed"));
  EXPECT_TRUE(pet.breedDisplay->activeSelf());
  // Donald is the one partner, so a step forward from 0 wraps onto 0 again, and the label pairs
  // the selected duck with him.
  pet.PrevNext(1);
  EXPECT_EQ(pet.mobId, 0);
  EXPECT_EQ(Label(pet, "MobBreedTxt"), "Daisy X Donald");
}

TEST_F(PetPopupTest, NextWrapsAroundThePartners) {
  Start();
  PetPopup& pet = Popup();
  MobObj& duck = Duck(0, 0, "Daisy");
  Duck(0, 0, "A");
  Duck(0, 0, "B");
  pet.SelectedSetup(&duck.gameObject());
  // Three ducks give two partners, because the selected duck is not listed as its own.
  ASSERT_EQ(pet.mobs.size(), 2u);
  pet.PrevNext(1);
  EXPECT_EQ(pet.mobId, 1);
  pet.PrevNext(1);
  EXPECT_EQ(pet.mobId, 0);
  pet.PrevNext(-1);
  EXPECT_EQ(pet.mobId, 1);
}

TEST_F(PetPopupTest, ChildGradesAreCappedAtTheKindsHighest) {
  struct Case {
    int duckGrade, partnerGrade, childGrade;
  };
  // The template's highest grade is 2; main parts of equal parents take the child's grade.
  Start();
  PetPopup& pet = Popup();
  // The expected grades fit the higher parent's grade plus one, cut off at 2: parents 0 and 1 give
  // 2, and two parents of grade 2 give 2 instead of 3.
  for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 2}, Case{2, 2, 2}, Case{0, 1, 2}}) {
    MobObj& duck = Duck(c.duckGrade, 5, "Daisy");
    MobObj& partner = Duck(c.partnerGrade, 5, "Donald");
    pet.SelectedSetup(&duck.gameObject());
    const std::vector<std::string> data = BreedEgg(pet);
    // The five pieces are the child's name, its grade and three look numbers.
    ASSERT_EQ(data.size(), 5u) << c.duckGrade << c.partnerGrade;
    EXPECT_TRUE(data[0] == "Daisy jr" || data[0] == "Donald jr") << data[0];
    EXPECT_EQ(data[1], std::to_string(c.childGrade));
    // With unequal parents the two main parts are left unchecked; the grade and the last part's
    // upper limit are checked in each row.
    if (c.duckGrade == c.partnerGrade) {
      EXPECT_EQ(data[2], std::to_string(c.childGrade));
      EXPECT_EQ(data[3], std::to_string(c.childGrade));
    }
    EXPECT_LE(std::stoi(data[4]), 2);
    // Breeding uses up the love of both parents, which was 5 each.
    EXPECT_EQ(duck.lifeNow, 0);
    EXPECT_EQ(partner.lifeNow, 0);
    pet.CloseMenu();
    // Both parents are removed at once, since ducks left over from one row would count as partners
    // in the next and could fill up the kind.
    world().destroyImmediate(&duck.gameObject());
    world().destroyImmediate(&partner.gameObject());
  }
}

TEST_F(PetPopupTest, ASlashInANameNeverShiftsTheEggsPieces) {
  // The egg's spawn data is joined with "/", so a name carrying one would move every piece.
  Start();
  PetPopup& pet = Popup();
  MobObj& duck = Duck(1, 5, "Dot/Dash");
  Duck(1, 5, "Sun/Moon");
  pet.SelectedSetup(&duck.gameObject());
  const std::vector<std::string> data = BreedEgg(pet);
  // A slash kept in the name would split it in two and give six pieces, with part of the name
  // where the grade belongs.
  ASSERT_EQ(data.size(), 5u);
  EXPECT_TRUE(data[0] == "DotDash jr" || data[0] == "SunMoon jr") << data[0];
  EXPECT_EQ(data[1], "2");
}

TEST_F(PetPopupTest, BreedingWithoutSpaceLaysNoEgg) {
  Start();
  PetPopup& pet = Popup();
  MobObj& duck = Duck(0, 5, "Daisy");
  Duck(0, 5, "A");
  Duck(0, 5, "B");
  // Two partners fill a kind whose highest grade is 2.
  EXPECT_TRUE(BreedEgg(pet).empty());
  // The attempt above ran with no duck selected; from here Daisy is selected, and the number of
  // partners is what stops the breeding.
  pet.SelectedSetup(&duck.gameObject());
  EXPECT_TRUE(BreedEgg(pet).empty());
  // A refused breeding costs no love.
  EXPECT_EQ(duck.lifeNow, 5);
}

TEST_F(PetPopupTest, AnOldEggPastTheHighestGradeHatchesCapped) {
  Start();
  MobObj& duck = Duck(0, 0, "Daisy");
  pondaro::GameManager& game = *pondaro::GameManager::main;
  engine::GameObject* made =
      game.SpawnObj(game.GetSpawn("SpawnEgg_Duck"), duck.transform().parent(), {});
  auto* egg = made->getComponent<pondaro::SpawnEgg>();
  // Written by hand in the egg's own layout, with a grade and main parts of 9 where the kind
  // allows 2. The cap therefore has to be applied on hatching, as no breeding took place.
  egg->spawnData = "Daisy jr/9/9/9/1";
  egg->HatchBFD();
  tw.run(5);
  // After hatching, the child is picked up from the manager's spawn field.
  MobObj* child = game.spawn->getComponent<MobObj>();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->gameObject().name(), "Daisy jr");
  EXPECT_EQ(child->configNow, 2);
  for (int v : child->configs) EXPECT_LE(v, 2);
}

TEST_F(PetPopupTest, ARerollKeepsLooksInsideTheirRanges) {
  Start();
  PetPopup& pet = Popup();
  MobObj& duck = Duck(1, 0, "Daisy");
  pet.SelectedSetup(&duck.gameObject());
  // Looks are rolled at random, so the ranges are checked over twenty rolls: the first part stays
  // within the duck's own grade, the last between 0 and maxConfig.
  for (int i = 0; i < 20; ++i) {
    pet.Reroll();
    ASSERT_EQ(duck.configs.size(), 3u);
    EXPECT_LE(duck.configs[0], duck.configNow);
    EXPECT_GE(duck.configs[2], 0);
    EXPECT_LE(duck.configs[2], duck.maxConfig);
  }
}

}  // namespace
}  // namespace duck_test
