/*
 * Checks a second, self-contained farmer and camera that live in the same world as the farm
 * scene's farmer. The fixture builds the objects by hand, wires marker and body, and lets one
 * frame pass before it hands over a tool. The tests then raise events on the shared hub or put
 * contact probes beside the farmer, step time, and read its state and targets.
 */
#include <gtest/gtest.h>

#include "FarmerWorld.h"
#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/standalone/CameraControl.h"
#include "game/core/standalone/PlayerControl.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using farmer_test::ContactProbe;
using farmer_test::FarmerTest;
using Solo = pondaro::standalone::PlayerControl;
using State = Solo::states;

// The self-contained farmer and camera beside the farm scene's own.
class StandaloneFarmerTest : public FarmerTest {
 protected:
  StandaloneFarmerTest() {
    engine::GameObject* cam = world().createObject("SoloCamera");
    cam->addComponent<engine::Camera>();
    camera = cam->addComponent<pondaro::standalone::CameraControl>();
    // Created inactive so that the marker, body and shape are in place before setActive and the
    // first step start the component.
    engine::GameObject* go = world().createObject("Solo", nullptr, false);
    go->transform().setPosition({20, 20, 0});
    marker = world().createObject("SoloMarker", &go->transform());
    solo = go->addComponent<Solo>();
    solo->targetObj = marker;
    solo->rigi = go->addComponent<engine::Body>();
    go->addComponent<engine::CircleShape>()->setRadius(0.2f);
    go->setActive(true);
    tw.step();
    solo->SetTool(&Tool("Hand"));
  }

  Solo* solo = nullptr;
  engine::GameObject* marker = nullptr;
  pondaro::standalone::CameraControl* camera = nullptr;
};

TEST_F(StandaloneFarmerTest, KeepsToItselfAndPairsWithItsOwnCamera) {
  EXPECT_EQ(pondaro::GameManager::farmer.get(), farmer);
  EXPECT_EQ(camera->targetObj.get(), &solo->gameObject());
  EXPECT_EQ(marker->transform().parent(), nullptr);
}

TEST_F(StandaloneFarmerTest, ActsOnAnyTargetAtTheMarkersPlaceAfterItsDelays) {
  ContactProbe* duck = Probe("Duck", "Mob", {25, 20});
  marker->transform().setPosition({25, 20, 0});
  pondaro::EventManager::main->InputTap();
  EXPECT_EQ(solo->state, State::Stop);
  EXPECT_EQ(solo->target, Vec2(25, 20));
  EXPECT_EQ(solo->objTarget.get(), duck);
  // The action falls between 0.5 s, where the probe has no call yet, and 0.6 s, where it has
  // exactly one.
  tw.run(0.5f);
  EXPECT_TRUE(duck->calls.empty());
  tw.run(0.1f);
  // Unlike the game's farmer, an animal is acted on with the tool too.
  EXPECT_EQ(duck->calls, std::vector<std::string>{"Solo:hand"});
  tw.run(0.12f);  // 0.72 s
  EXPECT_EQ(solo->state, State::Idle);
}

TEST_F(StandaloneFarmerTest, ContactsChooseTheTargetByTagAndTool) {
  struct Case {
    const char* tag;
    const char* tool;
    bool kept;  // the contact's object is the target afterwards
  };
  const Case cases[] = {{"Deco", "Hand", false},
                        {"Mob", "Hand", true},
                        {"Mob", "Hoe", false},
                        {"Crop", "Hand", false}};
  for (const Case& c : cases) {
    solo->SetTool(&Tool(c.tool));
    ContactProbe* thing = Probe("Thing", c.tag, {20.3f, 20}, true);
    tw.step(3);
    EXPECT_EQ(solo->objTarget.get() == thing, c.kept) << c.tag << " " << c.tool;
    // Target and position go back to the start after each row; otherwise a target kept from the
    // "Mob" row could stand in for the next row's result.
    world().destroy(&thing->gameObject());
    solo->objTarget.reset();
    solo->rigi->setPosition({20, 20});
    tw.step(3);
  }
  // Another tag leaves the target as it was.
  ContactProbe* duck = Probe("Duck", "Mob", {30, 30});
  solo->objTarget = duck;
  Probe("Crate", "Untagged", {20.3f, 20}, true);
  tw.step(3);
  EXPECT_EQ(solo->objTarget.get(), duck);
}

TEST_F(StandaloneFarmerTest, SteersEvenInAMenu) {
  // One hub event reaches both farmers: the menu holds back the game's own, while this one starts
  // walking.
  pondaro::GameManager::SetState(pondaro::GameManager::gamestate::Menu);
  pondaro::EventManager::main->InputHoldSwipe();
  EXPECT_EQ(solo->state, State::Walk);
  EXPECT_EQ(farmer->state, pondaro::PlayerControl::states::Idle);
}

}  // namespace
