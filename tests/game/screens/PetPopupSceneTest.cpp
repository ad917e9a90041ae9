// The pet popup of the shipped farm, reached as a player reaches it: the farmer walks into a duck,
// the action button offers "Pet", and a tap on it opens the popup zoomed on the duck.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ActionButton.h"
#include "game/core/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/MobObj.h"
#include "game/persistence/UserManager.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/PetPopup.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::GameManager;
using pondaro::MobObj;
using pondaro::PetPopup;

// The action button's middle on the 540 x 960 screen (pixels from the bottom-left corner).
constexpr engine::Vec2 kActionButton{270, 202};
constexpr engine::Vec2 kOpenPatch{-5.8f, 0.6f};

// Plays the shipped Farm scene with the real input and UI systems. The tap on the action button
// goes through pointer events and hit testing, whereas buttons inside the popup are clicked by a
// direct call.
class PetPopupSceneTest : public game_test::GameTest {
 protected:
  PetPopupSceneTest() {
    content.copyShipped();
    // Input state and queued events are static, so keys or taps left by an earlier test would
    // otherwise act in this scene.
    engine::Input::reset();
    engine::InputEvents::clear();
    world().addSystem(std::make_shared<engine::InputSystem>());
    world().addSystem(std::make_shared<engine::UiSystem>());
    // Both flags are stored before the scene loads, so that its components find them when they
    // start.
    engine::prefs().setInt("TutorialFinished", 1);
    engine::prefs().setInt("RateUsCheck", 1);
    LoadScene("Farm");
    tw.run(1);
  }
  ~PetPopupSceneTest() override {
    pondaro::ToolSelector::currentTool = nullptr;
    engine::InputEvents::clear();
  }

  // Throws no error for a missing duck: the name must be in the scene, which after the sale of
  // Puddles holds for Daisy alone.
  MobObj& Duck(const std::string& name) {
    return *world().find("FarmData/CropField/" + name)->getComponent<MobObj>();
  }
  PetPopup& Popup() { return *world().find("Popups/PetPopup")->getComponent<PetPopup>(); }
  pondaro::PopupClass& Window() { return *Popup().getComponent<pondaro::PopupClass>(); }
  pondaro::PopupClass& ActionPopup() { return *pondaro::ActionButton::main->pop.get(); }
  // The popup's part of that name, wherever the layout puts it.
  static engine::GameObject* Part(engine::Transform& in, const std::string& name) {
    // Searches depth first: a child is compared before its own children, and its whole subtree
    // before the next sibling. If a name occurs twice, the first in this order wins.
    for (engine::Transform* child : in.children()) {
      if (child->gameObject().name() == name) return &child->gameObject();
      if (engine::GameObject* found = Part(*child, name)) return found;
    }
    return nullptr;
  }
  static engine::GameObject& Part(engine::Component& popup, const std::string& name) {
    engine::GameObject* found = Part(popup.transform(), name);
    // Throwing names the missing part and its popup in the test output, and lets callers use the
    // result without a null check.
    if (found == nullptr) throw std::runtime_error("no " + name + " in " + popup.name());
    return *found;
  }
  engine::GameObject& Part(const std::string& name) { return Part(Popup(), name); }
  std::string Label(const std::string& name) {
    return Part(name).getComponent<engine::Text>()->text();
  }
  void Click(const std::string& button) {
    engine::GameObject& part = Part(button);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the click.
    ASSERT_TRUE(part.activeInHierarchy()) << button << " is shown";
    part.getComponent<engine::Button>()->click();
    tw.step(2);
  }
  pondaro::CameraControl& Camera() { return *pondaro::CameraControl::main.get(); }
  // The farmer steps into the duck from the east and stops; the action button offers to pet it,
  // and a tap on the button opens the popup.
  void PetThroughTheActionButton(MobObj& duck) {
    // The duck strolls to an open patch west of the field, where nothing else is in the way.
    const engine::Vec2 at = kOpenPatch;
    // The body holds a position of its own, so both are moved; otherwise the picture and the
    // physics would disagree about where the duck is.
    duck.transform().setPosition({at.x, at.y, 0});
    if (engine::Body* body = duck.getComponent<engine::Body>()) body->setPosition(at);
    pondaro::PlayerControl& farmer = *GameManager::farmer.get();
    farmer.PlaceAt({at.x + 0.9f, at.y + 0.1f});
    farmer.objTarget.reset();  // what it touched before is far behind
    tw.step(2);
    engine::InputEvents::keyDown("Left");
    // Stops as soon as the farmer touches the duck, and after 60 frames at the latest. A walk that
    // misses therefore fails the check below instead of looping for ever.
    for (int frame = 0; frame < 60 && farmer.objTarget.get() != &duck; ++frame) tw.step();
    engine::InputEvents::keyUp("Left");
    tw.step(2);
    // objTarget points to the ICollidable part of the object, so the duck is converted to that
    // base before the addresses are compared.
    ASSERT_EQ(farmer.objTarget.get(), static_cast<pondaro::ICollidable*>(&duck));
    ASSERT_EQ(Part(ActionPopup(), "ActText").getComponent<engine::Text>()->text(), "Pet");
    // Gives the action button's popup time to open, since the tap has to land on a button that is
    // there.
    tw.run(0.5f);
    ASSERT_TRUE(ActionPopup().IsOpen());
    // Press and release lie in different frames, so the UI sees a full tap rather than both ends
    // at once.
    engine::InputEvents::pointerDown(kActionButton);
    tw.step(2);
    engine::InputEvents::pointerUp(kActionButton);
    tw.step(2);
    ASSERT_EQ(Popup().mob.get(), &duck);
    ASSERT_TRUE(Window().IsOpen());
  }
  std::string AlertTitle() { return pondaro::AlertPopup::main->title->text(); }
  std::string AlertText() { return pondaro::AlertPopup::main->text->text(); }
  bool AlertOpen() { return pondaro::AlertPopup::popup->IsOpen(); }
  int Coins() { return pondaro::UserManager::main->GetItemByName("Coins", false)->Amount(); }
};

TEST_F(PetPopupSceneTest, TheActionButtonsPetOpensThePopupOnTheDuckZoomedAndClosingReturns) {
  MobObj& daisy = Duck("Daisy");
  pondaro::CameraControl& camera = Camera();
  // Read before the popup opens, because opening it changes zoomTarget.
  const float wide = camera.zoomTarget;
  PetThroughTheActionButton(daisy);

  PetPopup& pet = Popup();
  ASSERT_EQ(pet.mob.get(), &daisy);
  EXPECT_EQ(Label("TitleText"), "Daisy");
  // configNow counts from 0 while the label counts from 1.
  EXPECT_EQ(Label("ValuesTxt"), "LVL: " + std::to_string(daisy.configNow + 1));
  // The cast drops the fraction: with rndGrowth 1.25 and a sum of 7, 3.75 * 7 = 26.25 sells for
  // 26.
  const int value =
      static_cast<int>((daisy.rndGrowth + 2.5f) *
                       static_cast<float>(daisy.lifeNow + daisy.maxGrowth + daisy.configNow));
  EXPECT_EQ(Label("SellText"), "Sell +" + std::to_string(value));
  EXPECT_EQ(Label("LifeTxt"),
            std::to_string(daisy.lifeNow) + " / " + std::to_string(daisy.maxLife));
  EXPECT_EQ(camera.targetObj.get(), &daisy.gameObject());
  // The smaller of the two wins, so a camera whose zoom is already closer than 65 % of the former
  // view is not moved out.
  EXPECT_FLOAT_EQ(camera.zoomTarget, std::min(camera.zoom, wide * 0.65f));
  EXPECT_FLOAT_EQ(camera.offset.x, 0);
  EXPECT_FLOAT_EQ(camera.offset.y, -1);
  // zoomTarget changes at once but the camera's size follows over several frames, so it is
  // compared only after 3 seconds.
  tw.run(3);
  EXPECT_NEAR(camera.camera()->orthographicSize, camera.zoomTarget, 0.05f) << "eased in";

  Click("AcceptButton");
  EXPECT_EQ(pet.mob.get(), nullptr);
  tw.run(1);
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(GameManager::state, GameManager::gamestate::Play);
  EXPECT_EQ(camera.targetObj.get(), &GameManager::farmer->gameObject());
  EXPECT_FLOAT_EQ(camera.offset.y, 0);
  EXPECT_FLOAT_EQ(camera.zoomTarget, camera.zoom);
  tw.run(3);
  EXPECT_NEAR(camera.camera()->orthographicSize, camera.zoom, 0.05f) << "eased out";
}

TEST_F(PetPopupSceneTest, BreedingWithoutRoomOrWithAPartnerNotInTheMoodOnlyAlerts) {
  struct Case {
    const char* what;
    int maxConfig;
    const char* title;
    const char* text;
    // Tells an alert that waits to be closed from one that goes away by itself within the 3.5
    // seconds run below.
    bool staysOpen;
  };
  const Case cases[] = {
      {"no room", 1, "No more Space!",
       "Your animals want to multiply!\nRetire some to make room for new ones.", true},
      {"partner not in the mood", 2, "Puddles is not Ready!",
       "Puddles is not in the mood!\nKeep caring for him until it's love is filled", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MobObj& daisy = Duck("Daisy");
    MobObj& puddles = Duck("Puddles");
    daisy.lifeNow = daisy.maxLife;  // her love is full
    daisy.maxConfig = c.maxConfig;
    // One short of full is enough to refuse. This holds in the first case too, yet the alert there
    // speaks of space, so room is checked before the partner's mood.
    puddles.lifeNow = puddles.maxLife - 1;
    PetThroughTheActionButton(daisy);
    Click("BTN_OnBreed");
    Click("BTN_Breed");
    EXPECT_TRUE(AlertOpen());
    EXPECT_EQ(AlertTitle(), c.title);
    EXPECT_EQ(AlertText(), c.text);
    tw.run(3.5f);
    EXPECT_EQ(AlertOpen(), c.staysOpen);
    EXPECT_EQ(Popup().newEgg.get(), nullptr) << "no egg is laid";
    // A refused attempt costs nothing: her love is still full afterwards.
    EXPECT_EQ(daisy.lifeNow, daisy.maxLife);
    // Both cases use the same scene, so the alert and the popup are closed before the next pass
    // walks up to the duck again.
    if (AlertOpen()) pondaro::AlertPopup::popup->OffMenu();
    Click("AcceptButton");
    tw.run(1);
  }
}

TEST_F(PetPopupSceneTest, ADuckSoldThroughThePopupLeavesTheOtherWithoutFriends) {
  MobObj& puddles = Duck("Puddles");
  // Worked out before the sale, because the duck no longer exists afterwards.
  const int value =
      static_cast<int>((puddles.rndGrowth + 2.5f) *
                       static_cast<float>(puddles.lifeNow + puddles.maxGrowth + puddles.configNow));
  const int coins = Coins();
  PetThroughTheActionButton(puddles);
  Click("BTN_Sell");
  tw.step(2);
  EXPECT_EQ(Coins(), coins + value);
  EXPECT_EQ(world().find("FarmData/CropField/Puddles"), nullptr);
  EXPECT_EQ(Popup().mob.get(), nullptr);
  tw.run(1);
  EXPECT_FALSE(Window().IsOpen()) << "the sale closes the popup";
  EXPECT_EQ(GameManager::state, GameManager::gamestate::Play);

  MobObj& daisy = Duck("Daisy");
  // With her own love full, the missing partner is the one thing left that can stop the breeding.
  daisy.lifeNow = daisy.maxLife;
  PetThroughTheActionButton(daisy);
  Click("BTN_OnBreed");
  EXPECT_FALSE(Part("Breed").activeSelf()) << "no partner: breed mode is not entered";
  // The partner arrows live on the breeding panel; their operation with nobody to choose:
  Popup().PrevNext(1);
  tw.step();
  EXPECT_TRUE(AlertOpen());
  EXPECT_EQ(AlertTitle(), "Get more friends!");
  EXPECT_EQ(AlertText(), " Purchase some eggs in the store to get more animals.");
  tw.run(3.5f);
  EXPECT_FALSE(AlertOpen()) << "gone after 3 s";
}

}  // namespace
