/*
 * Tests the smaller parts around the farmer: the action popup, contact areas and the tool marker.
 * The popup tests set the farmer's target, raise the event that ends a touch and read which offer
 * appears. The area tests move bodies in and out of boxes with physics steps in between, then read
 * the calls noted by a probe or the menu calls written to the log. Much of the state is static,
 * such as the game state, the tutorial flag and the current tool, so the tests set it explicitly
 * before the event that reads it.
 */
#include <gtest/gtest.h>

#include "FarmerWorld.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/LogCapture.h"
#include "game/core/ActionButton.h"
#include "game/core/CollisionAction.h"
#include "game/core/CollisionPasser.h"
#include "game/core/DisplayPoint.h"
#include "game/core/EventManager.h"
#include "game/core/MenuTrigger.h"
#include "game/farm/SpawnEgg.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using farmer_test::ContactProbe;
using farmer_test::FarmerTest;
using pondaro::GameManager;

class ActionButtonTest : public FarmerTest {
 protected:
  // The base fixture leaves the tutorial unfinished, which would suppress the offers, so it is
  // finished here first. The popup shares its label and icon with the fixture, letting tests read
  // what the button wrote into them.
  ActionButtonTest() {
    pondaro::TutorialManager::main->tutorialFinished = true;
    engine::GameObject* popupObject = world().createObject("ActionPopup");
    popup = popupObject->addComponent<pondaro::PopupClass>();
    label =
        world().createObject("ActText", &popupObject->transform())->addComponent<engine::Text>();
    icon =
        world().createObject("ActIcon", &popupObject->transform())->addComponent<engine::Image>();
    popup->texts = {label};
    popup->imgs = {icon};
    button = world().createObject("ActionButton")->addComponent<pondaro::ActionButton>();
    button->pop = popup;
    button->icons = {engine::AssetRef<engine::Sprite>("Icons/IconHatch"),
                     engine::AssetRef<engine::Sprite>("Icons/IconMove"),
                     engine::AssetRef<engine::Sprite>("Icons/IconRepair")};
    tw.step();
  }
  // The upgrade handle is static and may point at a building of this test's world, so it is
  // cleared before the next test.
  ~ActionButtonTest() override { GameManager::upgrade.reset(); }

  // The farmer's target, then a touch ends.
  void Offer(ContactProbe* target) {
    farmer->objTarget = target;
    pondaro::EventManager::main->InputUp();
  }
  bool Open() const { return popup->gameObject().activeSelf(); }

  pondaro::PopupClass* popup = nullptr;
  engine::Text* label = nullptr;
  engine::Image* icon = nullptr;
  pondaro::ActionButton* button = nullptr;
};

// For an animal the popup shows the target's own icon rather than one from the button's list.
// Tapping sends the target one ActionSelect call in the farmer's name and clears both the farmer's
// target and the button's selection, so the same offer can't act twice.
TEST_F(ActionButtonTest, OffersToPetAnAnimalAndActsOnItWhenTapped) {
  ContactProbe* duck = Probe("Duck", "Mob", {5, 5});
  duck->icon = engine::AssetRef<engine::Sprite>("Icons/Duck");
  Offer(duck);
  ASSERT_TRUE(Open());
  EXPECT_EQ(label->text(), "Pet");
  EXPECT_EQ(icon->sprite.path(), "Icons/Duck");
  button->TapAction();
  EXPECT_EQ(duck->calls, std::vector<std::string>{"Farmer:ActionSelect"});
  EXPECT_EQ(farmer->objTarget.get(), nullptr);
  EXPECT_EQ(button->select.get(), nullptr);
  // A swipe closes the offer.
  pondaro::EventManager::main->InputHoldSwipe();
  EXPECT_FALSE(Open());
}

// An egg is offered for hatching with a time of 12 but not with -1. The component holding the time
// is added in every case, so for the other tags it is the tag that decides.
TEST_F(ActionButtonTest, ChoosesTheOfferByTheTargetsTag) {
  struct Case {
    const char* tag;
    float eggTime;
    bool offered;
    const char* text;
    const char* icon;
  };
  const Case cases[] = {
      {"Deco", 0, true, "Move", "Icons/IconMove"},
      {"Egg", 12, true, "Hatch", "Icons/IconHatch"},
      {"Egg", -1, false, "", ""},
      {"Crop", 0, false, "", ""},
      {"Untagged", 0, false, "", ""},
  };
  for (const Case& c : cases) {
    // The popup and label carry over between cases. Without this reset, a case that offers nothing
    // would still see the previous offer.
    popup->OffMenu();
    label->setText("");
    ContactProbe* thing = Probe("Thing", c.tag, {5, 5});
    thing->gameObject().addComponent<pondaro::SpawnEgg>()->time = c.eggTime;
    Offer(thing);
    EXPECT_EQ(Open(), c.offered) << c.tag << " " << c.eggTime;
    EXPECT_EQ(label->text(), c.text) << c.tag;
    if (c.offered) {
      EXPECT_EQ(icon->sprite.path(), c.icon) << c.tag;
    }
    // The step after the destroy lets the old object go before the next one with the same name
    // appears.
    world().destroy(&thing->gameObject());
    tw.step();
  }
}

// With two stages, stage 0 can still move on to stage 1, and the price shown is that of the next
// stage, 150. At stage 1 nothing follows, so there is no offer and no selection.
TEST_F(ActionButtonTest, OffersARepairOnlyWhileTheBuildingHasANextStage) {
  auto* building = world().createObject("Barn")->addComponent<pondaro::UpgradableControl>();
  building->configs.resize(2);
  building->configs[1].cost = 150;
  GameManager::upgrade = building;
  ContactProbe* barn = Probe("BarnDoor", "Build", {5, 5});
  Offer(barn);
  ASSERT_TRUE(Open());
  EXPECT_EQ(label->text(), "Repairs\n150<sprite name=Icon_Coin>");
  EXPECT_EQ(icon->sprite.path(), "Icons/IconRepair");
  popup->OffMenu();
  building->currentconfig = 1;  // the last stage
  Offer(barn);
  EXPECT_FALSE(Open());
  EXPECT_EQ(button->select.get(), nullptr);
}

// Each block breaks one condition and restores the previous one, so a missing offer can be blamed
// on a single cause: the plow, then the menu state, then the unfinished tutorial.
TEST_F(ActionButtonTest, OffersNothingWithThePlowInAMenuOrBeforeTheTutorialEnds) {
  ContactProbe* duck = Probe("Duck", "Mob", {5, 5});
  Hold(Tool("Hoe"));
  Offer(duck);
  EXPECT_FALSE(Open());
  Hold(Tool("Hand"));
  GameManager::SetState(GameManager::gamestate::Menu);
  Offer(duck);
  EXPECT_FALSE(Open());
  GameManager::SetState(GameManager::gamestate::Play);
  pondaro::TutorialManager::main->tutorialFinished = false;
  Offer(duck);
  EXPECT_FALSE(Open());
  // Icons are looked up by the last part of their path, and an unknown name gives an empty
  // reference.
  EXPECT_EQ(button->IconGet("IconMove").path(), "Icons/IconMove");
  EXPECT_TRUE(button->IconGet("Moo").empty());
}

// A body that moves through an area by code, with physics steps in between.
class ContactAreaTest : public FarmerTest {
 protected:
  // Solid contacts need a dynamic body; areas sense any.
  engine::GameObject* Walker(const std::string& tag, Vec2 at,
                             engine::BodyKind kind = engine::BodyKind::Kinematic) {
    engine::GameObject* go = world().createObject("Walker");
    go->setTag(tag);
    go->transform().setPosition(at);
    go->addComponent<engine::Body>()->setKind(kind);
    go->addComponent<engine::BoxShape>()->setSize({0.3f, 0.3f});
    return go;
  }
  engine::GameObject* Area(Vec2 at, bool trigger) {
    engine::GameObject* go = world().createObject("Area");
    go->transform().setPosition(at);
    auto* box = go->addComponent<engine::BoxShape>();
    box->setTrigger(trigger);
    return go;
  }
  // The body jumps straight to the new place; the three steps give physics time to notice the
  // contact and report it.
  void MoveTo(engine::GameObject* go, Vec2 at) {
    go->getComponent<engine::Body>()->setPosition(at);
    tw.step(3);
  }
};

// The same walk, in and out again, is made against a sensing area and a solid one. The name
// received joins the kind of contact, its phase and the relay's own type, so the sensing area
// reports TrigEnterSell and then TrigExitSell.
TEST_F(ContactAreaTest, ARelayPassesEveryContactOnWithItsName) {
  ContactProbe* store = Probe("Store", "Untagged", {20, 20});
  for (bool trigger : {true, false}) {
    store->calls.clear();
    engine::GameObject* area = Area({10, 0}, trigger);
    area->setActive(false);  // the receiver is taken when the relay is created
    auto* relay = area->addComponent<pondaro::CollisionPasser>();
    relay->targetObj = &store->gameObject();
    relay->collisionType = "Sell";
    area->setActive(true);
    engine::GameObject* walker = Walker(
        "Untagged", {8, 0}, trigger ? engine::BodyKind::Kinematic : engine::BodyKind::Dynamic);
    tw.step(2);
    MoveTo(walker, {10, 0});
    MoveTo(walker, {8, 0});
    const std::string kind = trigger ? "Trig" : "Coll";
    EXPECT_EQ(store->calls, (std::vector<std::string>{"Walker:" + kind + "EnterSell",
                                                      "Walker:" + kind + "ExitSell"}));
    world().destroy(area);
    world().destroy(walker);
    tw.step();
  }
}

// The menus are recognised by their log lines. A stranger without the Farmer tag crosses both
// areas after the tutorial is finished, which shows that the tag matters, before the farmer walks
// the same places and both calls appear.
TEST_F(ContactAreaTest, TheExitAndWardrobeAreasOpenTheirMenusOnlyForTheFarmerAfterTheTutorial) {
  engine::LogCapture log;
  Area({10, 0}, true)->addComponent<pondaro::MenuTrigger>();
  Area({10, 5}, true)->addComponent<pondaro::CollisionAction>();
  engine::Body* body = farmer->rigi.get();
  body->setPosition({10, 0});
  body->setPosition({10, 5});
  tw.step(3);
  body->setPosition({0, 0});
  tw.step(3);
  EXPECT_FALSE(log.contains("ExitPopUp"));
  EXPECT_FALSE(log.contains("DressUp"));
  pondaro::TutorialManager::main->tutorialFinished = true;
  engine::GameObject* stranger = Walker("Untagged", {0, 3});
  MoveTo(stranger, {10, 0});
  MoveTo(stranger, {10, 5});
  EXPECT_FALSE(log.contains("ExitPopUp"));
  EXPECT_FALSE(log.contains("DressUp"));
  body->setPosition({10, 0});
  tw.step(3);
  EXPECT_TRUE(log.contains("MenuManager.MenuCall ExitPopUp Enter"));
  body->setPosition({10, 5});
  tw.step(3);
  EXPECT_TRUE(log.contains("MenuManager.QuickMenuCall DressUp"));
}

// The farmer is first put under a parent, keeping its world position, so that the rewards can be
// found among that parent's children. The farmer is one of those children too, hence the check by
// name. A value of 2 yields two rewards, and an unknown action leaves the area active.
TEST_F(ContactAreaTest, TheWardrobeActionHandsOutAdRewardsAtTheFarmerAndHidesItself) {
  engine::GameObject* farmParent = world().createObject("Field");
  farmer->transform().setParent(&farmParent->transform(), true);
  engine::GameObject* area = Area({10, 5}, true);
  auto* action = area->addComponent<pondaro::CollisionAction>();
  action->value = 2;
  action->CallAction("Nothing");
  EXPECT_TRUE(area->activeSelf());
  action->CallAction("Poop_Ad");
  EXPECT_FALSE(area->activeSelf());
  EXPECT_EQ(action->target.get(), &farmer->gameObject());
  int rewards = 0;
  for (const engine::Transform* child : farmParent->transform().children()) {
    if (child->gameObject().name() != "PoopAd") continue;
    ++rewards;
    EXPECT_EQ(child->position(), farmer->transform().position());
  }
  EXPECT_EQ(rewards, 2);
}

// The tool is set directly and the change event raised by hand, because the marker reacts to the
// event. Going from Can to Hoe and back checks that the sign both hides and returns.
TEST_F(FarmerTest, AToolMarkerShowsOnlyWhileItsToolIsInHand) {
  engine::GameObject* sign = world().createObject("WellSign");
  auto* point = world().createObject("Well")->addComponent<pondaro::DisplayPoint>();
  point->display = sign;
  point->ToolType = pondaro::ToolClass::tools::water;
  tw.step();
  EXPECT_FALSE(sign->activeSelf());  // the hand is held
  for (const char* tool : {"Can", "Hoe", "Can"}) {
    pondaro::ToolSelector::currentTool = &Tool(tool);
    pondaro::EventManager::main->ToolChange();
    EXPECT_EQ(sign->activeSelf(), std::string(tool) == "Can") << tool;
  }
}

}  // namespace
