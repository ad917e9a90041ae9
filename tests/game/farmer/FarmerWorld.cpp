/*
 * Builds the small farm that the farmer tests run on and supplies the helpers that drive it. The
 * constructor clears input left in static state, writes the scene, animations, prefabs, sounds and
 * tools as JSON, adds the input and UI systems, and then loads the scene. Only after the first
 * steps is the farmer pointer taken and a tool put in hand. From there the helpers queue pointer
 * events and step the world, so tests act through the same input path as a player. The destructor
 * clears the static state again.
 */
#include "FarmerWorld.h"

#include "engine/audio/AudioOutput.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxShape.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InputControl.h"
#include "game/farm/CropControl.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace farmer_test {

namespace {

// Fields refer to other objects by path, such as Farmer/Tool, so renaming or moving an object here
// means changing those paths as well. The speed of 0.02 is what the walking tests base their
// distances on. The pile and the marker start inactive, so seeing either one active means
// something switched it on.
constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "GameManager"},
      {"type": "TimeManager"}, {"type": "TutorialManager"}, {"type": "AudioPlayer"},
      {"type": "ParticleManager"}]},
  {"name": "Ground", "components": [{"type": "Grid"}]},
  {"name": "Farm", "components": [{"type": "FarmManager", "fields": {"objDatas": ["Farm/Plots"],
      "StoreField": "Farm/Plots", "grid": "Ground"}}],
   "children": [{"name": "Plots", "components": [{"type": "StoreObjControl"}]}]},
  {"name": "Farmer", "tag": "Farmer", "transform": {"position": [0.5, 0.5]}, "components": [
      {"type": "PlayerControl", "fields": {"toolObj": "Farmer/Tool", "targetObj": "Farmer/Marker",
          "toolSprite": "Farmer/Tool", "anim": "Farmer", "rigi": "Farmer", "coll": "Farmer",
          "sort": "Farmer", "sortPivot": 0, "pile": "Farmer/Pile", "speed": 0.02}},
      {"type": "Body", "fields": {"freezeRotation": true}},
      {"type": "CircleShape", "fields": {"radius": 0.2}},
      {"type": "SortingGroup"},
      {"type": "Animator", "fields": {"controller": "Animations/Farmer"}}],
   "children": [
      {"name": "Tool", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Pile", "active": false, "components": [{"type": "ObjectPileUp"}]},
      {"name": "Marker", "active": false}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
      {"type": "CameraControl"}]},
  {"name": "Input", "components": [{"type": "InputControl"}]}]})";

// Pet, Pull and ToolHit can be entered from any state but have no transition back to Idle. The
// last action's state therefore stays readable until another trigger fires, while Run returns to
// Idle as soon as RunBool is off.
constexpr const char* kController = R"({
  "parameters": [{"name": "Idle", "type": "Trigger"}, {"name": "Pet", "type": "Trigger"},
    {"name": "Pull", "type": "Trigger"}, {"name": "ToolHit", "type": "Trigger"},
    {"name": "RunBool", "type": "Bool"}, {"name": "ToolBool", "type": "Bool"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Pet"}, {"name": "Pull"},
    {"name": "ToolHit"}],
  "transitions": [
    {"from": "Any", "to": "Pet", "conditions": [{"parameter": "Pet"}]},
    {"from": "Any", "to": "Pull", "conditions": [{"parameter": "Pull"}]},
    {"from": "Any", "to": "ToolHit", "conditions": [{"parameter": "ToolHit"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "RunBool"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "RunBool", "mode": "IfNot"}]}]})";

constexpr const char* kSound = R"({"duration": 0.1, "voices": [{"wave": "Sine"}]})";

}  // namespace

FarmerTest::FarmerTest() : audio(std::make_shared<engine::RecordingAudioOutput>()) {
  engine::AudioOutput::setCurrent(audio);
  // Pointer state and swipe data live in statics that outlast a test, so a press left over from an
  // earlier one is wiped before the scene loads.
  engine::Input::reset();
  engine::InputEvents::clear();
  pondaro::InputControl::swipeStart = pondaro::InputControl::swipeNow = engine::Vec3();
  pondaro::InputControl::inputHold = 0;
  pondaro::InputControl::overUI = false;
  content.write("Scenes/Farm.json", kScene);
  content.write("Animations/Farmer.json", kController);
  // The box starts near the plot's origin and reaches up and right: an offset of 0.37 with a size
  // of 0.7 covers 0.02 to 0.72 on both axes.
  content.write("Prefabs/Crop.json", R"({"kind": "Template", "root": {"name": "Crop",
      "tag": "Crop", "components": [{"type": "CropControl"}, {"type": "BoxShape",
      "fields": {"offset": [0.37, 0.37], "size": [0.7, 0.7], "trigger": true}}]}})");
  content.write("Prefabs/PoopAd.json", R"({"kind": "Template", "root": {"name": "PoopAd"}})");
  for (const char* sound : {"Fart", "Coins", "Twank"}) {
    content.write(std::string("SFX/") + sound + ".json", kSound);
  }
  content.write("Particles/DirtPuff.json", R"({"kind": "Template", "root": {"name": "DirtPuff",
      "components": [{"type": "ParticleSystem", "fields": {"settings": {"playOnAwake": false}}}]}})");
  content.write("Tools/Hand.json", R"({"kind": "ToolClass", "fields": {"toolType": "hand",
      "strength": 1, "topStrength": 1}})");
  content.write("Tools/Can.json", R"({"kind": "ToolClass", "fields": {"toolType": "water",
      "decay": true, "strength": 20, "topStrength": 20, "maxStrength": 20}})");
  // The plow tests count on the strength of 30: two uses at 5 apiece leave 25 and then 20.
  content.write("Tools/Hoe.json", R"({"kind": "ToolClass", "fields": {"toolType": "plow",
      "decay": true, "strength": 30, "topStrength": 30}})");
  content.write("Tools/Basket.json", R"({"kind": "ToolClass", "fields": {"toolType": "pickup",
      "strength": 1, "topStrength": 1}})");
  // Both systems are in place before the scene loads, so its objects have input and UI handling
  // from their first frame.
  world().addSystem(std::make_shared<engine::InputSystem>());
  world().addSystem(std::make_shared<engine::UiSystem>());
  LoadScene("Farm");
  tw.step(2);
  // A tutorial under way (a manager without blocks counts as finished).
  pondaro::TutorialManager::main->tutorialFinished = false;
  // This pointer is valid only once the scene is loaded and has registered its farmer, so it can't
  // be set any earlier.
  farmer = pondaro::GameManager::farmer.get();
  Hold(Tool("Hand"));
}

// The current tool and audio output are statics that would otherwise still refer to this test's
// objects.
FarmerTest::~FarmerTest() {
  pondaro::ToolSelector::currentTool = nullptr;
  engine::AudioOutput::setCurrent(nullptr);
  engine::Input::reset();
  engine::InputEvents::clear();
}

// Returns the library's own tool rather than a copy, so setting its strength in a test changes the
// tool the farmer uses.
pondaro::ToolClass& FarmerTest::Tool(const std::string& name) {
  return *engine::AssetLibrary::current().load<pondaro::ToolClass>("Tools/" + name);
}

// Sets both the static current tool and the farmer's own, since different parts read different
// ones. It raises no tool change event; a test that needs one must raise it.
void FarmerTest::Hold(pondaro::ToolClass& tool) {
  pondaro::ToolSelector::currentTool = &tool;
  farmer->SetTool(&tool);
}

// A probe is a trigger by default, so the farmer can overlap it; a solid one blocks the way
// instead.
ContactProbe* FarmerTest::Probe(const std::string& name, const std::string& tag, engine::Vec2 at,
                                bool solid) {
  engine::GameObject* go = world().createObject(name);
  go->setTag(tag);
  go->transform().setPosition(at);
  auto* box = go->addComponent<engine::BoxShape>();
  box->setSize({0.4f, 0.4f});
  box->setTrigger(!solid);
  return go->addComponent<ContactProbe>();
}

// Takes frames + 2 steps in total: one for the press, the given number while held, and one for the
// release. The press and the move fall in separate frames, so the move is seen as a drag from the
// middle.
void FarmerTest::Steer(engine::Vec2 direction, int frames) {
  const engine::Vec2 middle{270, 480};
  engine::InputEvents::pointerDown(middle);
  tw.step();
  engine::InputEvents::pointerMove(middle + direction);
  tw.step(frames);
  engine::InputEvents::pointerUp(middle + direction);
  tw.step();
}

// All three events are queued before a single step, so the press begins and ends within one frame.
// Moving there first keeps the jump from an earlier pointer position out of the press.
void FarmerTest::Tap() {
  const engine::Vec2 at{270, 700};
  engine::InputEvents::pointerMove(at);
  engine::InputEvents::pointerDown(at);
  engine::InputEvents::pointerUp(at);
  tw.step();
}

// During a transition the state being entered is reported, so a test sees an action as soon as its
// trigger takes effect.
std::string FarmerTest::AnimState() const {
  const engine::Animator* anim = farmer->anim.get();
  if (anim == nullptr) return "<none>";
  return anim->isInTransition() ? anim->nextState() : anim->currentState();
}

std::vector<engine::GameObject*> FarmerTest::Plots() const {
  std::vector<engine::GameObject*> out;
  for (auto* plot :
       const_cast<FarmerTest*>(this)->world().findObjectsOfType<pondaro::CropControl>()) {
    out.push_back(&plot->gameObject());
  }
  return out;
}

}  // namespace farmer_test
