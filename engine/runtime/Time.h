#pragma once

#include <cstdint>

namespace engine {

// Frame time as the world advances it. One world runs at a time, so these are process-wide.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Inside a physics step these report the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  // The frame's real duration as given to the world, not limited to kMaximumDeltaTime.
  static float realDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float fixedTime();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static uint64_t frameCount();
  static uint64_t fixedStepCount();
  static float timeScale();
  static void setTimeScale(float scale);
  static bool inFixedTimeStep();

  // The world's side: advance by one frame of the given real duration.
  static void reset();
  static void beginFrame(float unscaledDelta);
  static void beginFixedStep();
  static void endFixedStep();
  // True while another physics step fits in the elapsed game time.
  static bool fixedStepDue();
};

}  // namespace engine
