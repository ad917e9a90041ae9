/*
 * Checks how a tool loses and regains strength and what happens when it breaks, along with the
 * names of the tool kinds and the saved records of items. The fixture writes a can, a sound and a
 * particle effect as content, then builds a scene with the objects that a breaking tool touches.
 * BrokenEffects demands the whole set of reactions at once, while AnyBrokenEffect is satisfied by
 * one, so a test can also show that none of them happened.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/AudioPlayer.h"
#include "game/core/ItemObj.h"
#include "game/core/ObjConfig.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::ItemObj;
using pondaro::ToolClass;

class ToolClassTest : public game_test::GameTest {
 protected:
  ToolClassTest() {
    content.write("Items/CanItem.json", R"({"kind": "ItemObj", "fields": {"type": "tool"}})");
    content.write("Tools/Can.json", R"({"kind": "ToolClass", "fields": {"toolItem": "Items/CanItem",
        "toolType": "water", "decay": true, "strength": 10, "topStrength": 20}})");
    content.write("SFX/Twank.json", R"({"duration": 0.2, "volume": 0.8, "voices": [
        {"wave": "Square", "frequency": 300, "frequencyEnd": 120,
         "envelope": {"attack": 0.002, "decay": 0.05, "sustain": 0.4, "release": 0.1}}]})");
    // playOnAwake is off, so sparks that play were started by the tool and not by the scene.
    content.write("Particles/Sparks.json", R"({"kind": "Template", "root": {"name": "Sparks",
        "components": [{"type": "ParticleSystem", "fields": {"settings": {"playOnAwake": false}}}]}})");
    Build();
  }

  // The sound player, the effects, the tool selector showing the can, and the farmer with the
  // tool sprite in its hand.
  void Build() {
    // Build runs again for each decay case. Clearing the scene first removes the sound, the sparks
    // and the visible ad of the case before.
    world().clearScene();
    engine::GameObject* managers = world().createObject("Managers");
    managers->addComponent<pondaro::AudioPlayer>();
    managers->addComponent<pondaro::ParticleManager>();
    // The selector and the farmer stay inactive until their fields are wired, so they do not come
    // to life with missing references.
    engine::GameObject* selectorObject = world().createObject("Selector", nullptr, false);
    auto* selector = selectorObject->addComponent<pondaro::ToolSelector>();
    ad_ = world().createObject("RepairAd");
    ad_->setActive(false);
    selector->adObj = ad_;
    icon_ = world().createObject("Icon")->addComponent<engine::Image>();
    selector->toolIcon = icon_;
    selectorObject->setActive(true);
    pondaro::ToolSelector::currentTool = &Can();
    engine::GameObject* farmer = world().createObject("Farmer", nullptr, false);
    engine::GameObject* hand = world().createObject("Hand", &farmer->transform());
    hand->transform().setPosition({1.5f, -2, 0});
    farmer->addComponent<pondaro::PlayerControl>()->toolSprite =
        hand->addComponent<engine::SpriteRenderer>();
    farmer->setActive(true);
    // Comes last, so that messages logged while building cannot pass for those of a broken tool.
    tw.log().clear();
  }
  // Returns the shared definition, so a changed strength lasts beyond a Build. The decay cases
  // therefore set their own values.
  ToolClass& Can() { return *ToolClass::loadAsset("Tools/Can"); }

  bool SoundPlays() const { return pondaro::AudioPlayer::main->Player("Twank")->isPlaying(); }
  const engine::ParticleSystem& Sparks() const {
    return *pondaro::ParticleManager::main->Effect("Sparks");
  }
  // The sparks must sit at the hand's x and y, but at z 1 where the hand has 0. The selector must
  // show a wait of more than 29 minutes and an empty icon.
  bool BrokenEffects() {
    return SoundPlays() && Sparks().isPlaying() &&
           Sparks().transform().position() == engine::Vec3(1.5f, -2, 1) &&
           tw.log().contains("<b><color=#518aed>BrokenTool</color></b>") &&
           LastAnalytic().find(R"("event":"BrokenTool","parameters":{"Tool":"water"})") !=
               std::string::npos &&
           ad_->activeSelf() && pondaro::ToolSelector::main->time.totalMinutes() > 29 &&
           icon_->fillAmount == 0;
  }
  // The last line of the analytics file.
  static std::string LastAnalytic() {
    const std::vector<std::string> lines = game_test::AnalyticsLines();
    // With no analytics written yet the result is empty, so a search in it simply finds nothing.
    return lines.empty() ? "" : lines.back();
  }
  // Leaves out the analytics file, which Build does not empty: its last line may come from an
  // earlier case.
  bool AnyBrokenEffect() {
    return SoundPlays() || Sparks().isPlaying() || tw.log().contains("BrokenTool") ||
           ad_->activeSelf();
  }

  engine::GameObject* ad_ = nullptr;
  engine::Image* icon_ = nullptr;
};

TEST_F(ToolClassTest, DecayWearsAndRepairsWithinItsRange) {
  struct Case {
    bool decay;
    float strength;
    float change;
    float expected;
    int itemAmount;
    bool broken;
  };
  // The can's top is 20, so 5 + 100 stops at 20, and 3 - 5 stops at 0. Without decay a strength of
  // 3 stays 3 but still reaches the item's amount. The break depends on the strength afterwards
  // being 0, even when the change itself is 0.
  const Case cases[] = {
      {true, 0.5f, -1, 0, 0, true},      // not -0.5
      {true, 5, 100, 20, 20, false},     // up to the top exactly
      {true, 8.9f, -1, 7.9f, 7, false},  // the item keeps the strength cut toward zero
      {true, 3, -5, 0, 0, true},        {false, 3, -1, 3, 3, false},
      {false, 0, -1, 0, 0, true},  // a broken tool that does not decay still announces it
      {true, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strength << " " << c.change << " decay " << c.decay);
    Build();
    ToolClass& can = Can();
    can.decay = c.decay;
    can.strength = c.strength;
    can.Decay(c.change);
    EXPECT_FLOAT_EQ(can.strength, c.expected);
    EXPECT_EQ(can.toolItem->amount, c.itemAmount);
    if (c.broken) {
      EXPECT_TRUE(BrokenEffects());
    } else {
      EXPECT_FALSE(AnyBrokenEffect());
    }
  }
}

TEST_F(ToolClassTest, IsFullAtTheTop) {
  ToolClass& can = Can();
  EXPECT_FALSE(can.IsFull());
  // The can starts at 10, and adding 100 is cut to exactly 20, the value at which IsFull turns
  // true.
  can.Decay(100);
  EXPECT_EQ(can.strength, 20);
  EXPECT_TRUE(can.IsFull());
}

TEST_F(ToolClassTest, AToolWithoutAnItemChangesOnlyItsStrength) {
  content.write("Tools/Hand.json", R"({"kind": "ToolClass", "fields": {"toolType": "hand",
      "decay": true, "strength": 2, "topStrength": 2}})");
  ToolClass& hand = *ToolClass::loadAsset("Tools/Hand");
  // 2 - 1.5 leaves 0.5, and the next loss of 1 stops at 0 and breaks the tool. Having no item must
  // not prevent either step or the announcement.
  hand.Decay(-1.5f);
  EXPECT_FLOAT_EQ(hand.strength, 0.5f);
  hand.Decay(-1);
  EXPECT_TRUE(tw.log().contains("BrokenTool</color></b>"));
  EXPECT_NE(LastAnalytic().find(R"("parameters":{"Tool":"hand"})"), std::string::npos);
}

TEST_F(ToolClassTest, ToolKindsAreNamedAsFarmObjectsReceiveThem) {
  const std::pair<ToolClass::tools, const char*> names[] = {
      {ToolClass::tools::hand, "hand"},     {ToolClass::tools::cut, "cut"},
      {ToolClass::tools::plow, "plow"},     {ToolClass::tools::plant, "plant"},
      {ToolClass::tools::water, "water"},   {ToolClass::tools::build, "build"},
      {ToolClass::tools::pickup, "pickup"}, {ToolClass::tools::poop, "poop"},
      {ToolClass::tools::non, "non"}};
  for (const auto& [kind, name] : names) EXPECT_EQ(ToolClass::ToolName(kind), name);
}

TEST_F(ToolClassTest, AnItemsRecordCarriesItsIdCountAndLock) {
  ItemObj item;
  item.id = 4;
  item.amount = 150;
  item.unlock = false;
  // The third number is a lock flag, the reverse of unlock: false is stored as 1 and true as 0.
  EXPECT_EQ(item.ReturnData().i, (std::vector<int32_t>{4, 150, 1}));
  EXPECT_TRUE(item.ReturnData().f.empty());
  EXPECT_TRUE(item.ReturnData().s.empty());
  item.unlock = true;
  EXPECT_EQ(item.ReturnData().i, (std::vector<int32_t>{4, 150, 0}));

  ItemObj restored;
  restored.SetData(pondaro::StoreDataClass{{4, 150, 1}, {}, {}});
  EXPECT_EQ(restored.id, 4);
  EXPECT_EQ(restored.amount, 150);
  EXPECT_FALSE(restored.unlock);
  // The record holds one number where three are needed, so not even the id 9 is taken over.
  restored.SetData(pondaro::StoreDataClass{{9}, {}, {}});
  EXPECT_EQ(restored.id, 4) << "a short record is ignored";
}

TEST_F(ToolClassTest, SaveOperationsThatDefinitionsDoNotSupportFail) {
  // Items support ReturnData and SetData but not callUpdate, while ObjConfig rejects all three,
  // even SetData with an empty record.
  ItemObj item;
  EXPECT_THROW(item.callUpdate(), std::logic_error);
  pondaro::ObjConfig config;
  EXPECT_THROW(config.ReturnData(), std::logic_error);
  EXPECT_THROW(config.SetData({}), std::logic_error);
  EXPECT_THROW(config.callUpdate(), std::logic_error);
}

}  // namespace
