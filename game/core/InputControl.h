#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace pondaro {

// Reads the primary pointer every frame and turns it into the hub's input events: a press, a hold
// near its start, a moved hold, a quick tap, a long press and the release. The steering vector of
// a moved hold is swipeNow - swipeStart.
class InputControl : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr float kHoldRadius = 50;
  static constexpr float kSwipeDelay = 0.02f;
  static constexpr float kTapTime = 0.2f;
  static constexpr float kTapRadius = 1;
  static constexpr float kLongPressTime = 0.7f;
  static constexpr float kLongPressRadius = 60;
  static constexpr float kRePressRadius = 2;

  // Screen positions in pixels, shared for the run.
  static engine::Vec3 swipeStart;
  static engine::Vec3 swipeNow;
  static engine::Vec3 mouseToWorld;
  static float inputHold;
  static bool overUI;
  static engine::Ref<engine::GameObject> selectedObj;

  template <class V>
  void fields(V&) {}

  static engine::Vec3 SwipeStart() { return swipeStart; }
  static engine::Vec3 SwipeNow() { return swipeNow; }
  // Straight-line distance between the press point and the pointer now.
  static float SwipeDistance();
  // A screen position on the farm's plane through the main camera (the point itself without one).
  static engine::Vec3 ScreenToWorld(engine::Vec3 screen);

  // Whether the interface raycast at the pointer hits an element.
  static bool IsPointerOverUIObject();
  // The pointer is over an interface element: presses stop reaching the farm.
  static void OverUI();
  static void OffUI();

  unsigned pointerEvents() const override {
    return engine::kPointerDown | engine::kPointerUp | engine::kPointerExit;
  }
  void onPointerDown(const engine::PointerEventData& e) override;
  void onPointerUp(const engine::PointerEventData& e) override;
  void onPointerExit(const engine::PointerEventData& e) override;

 protected:
  void start() override;
  void update() override;

 private:
  static bool AxesSteer();
  static void Press();
  static void Hold();
  static void Release();
  static void EndPress();

  // The movement axes steered in the last frame in Play.
  static bool axesSteering_;
};

}  // namespace pondaro
