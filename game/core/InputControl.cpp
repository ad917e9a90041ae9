/*
 * Turns the movement axes, the mouse and touch into hub events, once per frame while the game is
 * in Play. The axes come first, and a frame in which they steer skips the pointer. Otherwise a
 * press runs through Press, Hold and Release, which share the static swipe points, the hold time
 * and the interface flag. The pointer handlers, OverUI and OffUI change the same statics from
 * outside that loop, so a press can end there too.
 */
#include "game/core/InputControl.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace pondaro {

engine::Vec3 InputControl::swipeStart;
engine::Vec3 InputControl::swipeNow;
engine::Vec3 InputControl::mouseToWorld;
float InputControl::inputHold = 0;
bool InputControl::overUI = false;
engine::Ref<engine::GameObject> InputControl::selectedObj;
bool InputControl::axesSteering_ = false;

namespace {

EventManager* hub() { return EventManager::main.get(); }

// Menu and Tutorial both count as not playing, so update does nothing in them.
bool playing() { return GameManager::state == GameManager::gamestate::Play; }

// Two fingers neither start nor continue a press.
bool singleTouch() { return engine::Input::touchCount() <= 1; }

}  // namespace

float InputControl::SwipeDistance() { return engine::Vec3::distance(swipeStart, swipeNow); }

engine::Vec3 InputControl::ScreenToWorld(engine::Vec3 screen) {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return screen;
  engine::Vec3 world = camera->screenToWorld(engine::Vec3(screen.x, screen.y, 0));
  world.z = 0;
  return world;
}

bool InputControl::IsPointerOverUIObject() {
  engine::World* world = engine::World::current();
  return world != nullptr && engine::UiSystem::isPointerOverElement(*world);
}

void InputControl::OverUI() {
  overUI = true;
  // Ends a hold in progress, since update stops calling Hold once overUI is set.
  if (EventManager* h = hub()) h->InputUp();
}

void InputControl::OffUI() {
  swipeNow = swipeStart;
  overUI = false;
}

void InputControl::start() {
  selectedObj.reset();
  overUI = false;
  axesSteering_ = false;
}

void InputControl::update() {
  if (!playing()) return;
  if (AxesSteer()) return;
  // A press that lands on an element counts as the pointer being over it, also when it got there
  // without a pointer entering (a mouse resting on a button); there is no hold to end.
  if (engine::Input::getMouseButtonDown(0) && !overUI && IsPointerOverUIObject()) overUI = true;
  if (engine::Input::getMouseButtonDown(0) && !overUI && singleTouch()) {
    Press();
  } else if (engine::Input::getMouseButton(0) && !overUI && singleTouch()) {
    Hold();
  }
  // Not tied to overUI or the touch count, so a press that began on the farm still ends.
  if (engine::Input::getMouseButtonUp(0)) Release();
}

bool InputControl::AxesSteer() {
  // Letters typed into a text field are not steering keys.
  if (engine::InputField::focused() != nullptr) return false;
  const float h = engine::Input::getAxis("Horizontal");
  const float v = engine::Input::getAxis("Vertical");
  if (h == 0 && v == 0) {
    // Letting go of the keys ends the steering as lifting a finger does; without it the farmer
    // would keep walking to its last steering point and rock about it.
    if (axesSteering_) {
      axesSteering_ = false;
      if (EventManager* e = hub()) e->InputUp();
    }
    return false;
  }
  axesSteering_ = true;
  // The axes stand in for a swipe from the origin: h 1 and v 0 give the vector (1, 0). It can be
  // read only while the event runs, as swipeNow is set back right after.
  swipeStart = engine::Vec3::zero();
  swipeNow = engine::Vec3(h, v, 0);
  if (EventManager* e = hub()) e->InputHoldSwipe();
  swipeNow = swipeStart;
  return true;
}

void InputControl::Press() {
  swipeStart = engine::Input::mousePosition();
  swipeNow = swipeStart;
  if (EventManager* e = hub()) e->InputDown();
}

void InputControl::Hold() {
  swipeNow = engine::Input::mousePosition();
  mouseToWorld = ScreenToWorld(swipeNow);
  inputHold += engine::Time::deltaTime();
  EventManager* e = hub();
  if (e == nullptr) return;
  // A pointer moved from (100, 100) to (130, 140) is exactly 50 away, so it is a swipe once
  // inputHold passes 0.02 seconds; until then neither event goes out.
  if (SwipeDistance() < kHoldRadius) {
    e->InputHold();
  } else if (inputHold > kSwipeDelay) {
    e->InputHoldSwipe();
  }
}

void InputControl::Release() {
  // Needs swipeNow as Hold last left it, so it must come before OffUI resets it.
  mouseToWorld = ScreenToWorld(swipeNow);
  const float distance = SwipeDistance();
  EventManager* e = hub();
  if (e != nullptr) {
    // A still release after 0.1 seconds is a tap, after 1 second a long press; at 0.5 seconds only
    // InputUp follows.
    if (inputHold <= kTapTime && distance < kTapRadius && !overUI) {
      e->InputTap();
    } else if (inputHold > kLongPressTime && distance < kLongPressRadius) {
      e->InputHoldUp();
    }
  }
  // Clears overUI even when the pointer still rests on an element; the raycast in update sets it
  // again at the next press.
  OffUI();
  inputHold = 0;
  swipeStart = engine::Vec3::zero();
  if (e != nullptr) e->InputUp();
}

void InputControl::EndPress() {
  OffUI();
  inputHold = 0;
  if (EventManager* e = hub()) e->InputUp();
}

void InputControl::onPointerDown(const engine::PointerEventData&) {
  engine::log::info("Mouse Down");
  if (!playing() || SwipeDistance() > kRePressRadius) return;
  swipeStart = engine::Input::mousePosition();
  if (EventManager* e = hub()) e->InputDown();
}

void InputControl::onPointerUp(const engine::PointerEventData&) { EndPress(); }

void InputControl::onPointerExit(const engine::PointerEventData&) { EndPress(); }

ENGINE_REGISTER_COMPONENT(InputControl, "InputControl") {
  b.op("OverUI", [](engine::Component&, const engine::CallArg&) { InputControl::OverUI(); });
  b.op("OffUI", [](engine::Component&, const engine::CallArg&) { InputControl::OffUI(); });
}

}  // namespace pondaro
