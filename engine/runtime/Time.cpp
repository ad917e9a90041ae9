/*
 * Keeps the process-wide game clock in one State. Each frame starts with beginFrame, which
 * advances game time; while fixedStepDue holds, a beginFixedStep and endFixedStep pair lets fixed
 * time catch up. Between the two, deltaTime and time report the step's values instead of the
 * frame's.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
  float delta = 0;
  float unscaledDelta = 0;
  float realDelta = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  uint64_t frame = 0;
  uint64_t steps = 0;
  float scale = 1;
  bool inFixed = false;
};
State g;
}  // namespace

float Time::deltaTime() { return g.inFixed ? kFixedDeltaTime : g.delta; }
float Time::unscaledDeltaTime() { return g.inFixed ? kFixedDeltaTime : g.unscaledDelta; }
float Time::realDeltaTime() { return g.realDelta; }
float Time::time() { return static_cast<float>(g.inFixed ? g.fixedTime : g.time); }
double Time::timeAsDouble() { return g.inFixed ? g.fixedTime : g.time; }
float Time::unscaledTime() { return static_cast<float>(g.unscaledTime); }
float Time::fixedTime() { return static_cast<float>(g.fixedTime); }
uint64_t Time::frameCount() { return g.frame; }
uint64_t Time::fixedStepCount() { return g.steps; }
float Time::timeScale() { return g.scale; }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Time::setTimeScale(float scale) { g.scale = std::max(0.0f, scale); }
bool Time::inFixedTimeStep() { return g.inFixed; }

void Time::reset() { g = State{}; }

void Time::beginFrame(float unscaledDelta) {
  g.realDelta = std::max(0.0f, unscaledDelta);
  // A 2 s stall counts as 1/3 s, which limits the physics steps it causes; realDelta keeps the 2
  // s.
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaximumDeltaTime);
  g.unscaledDelta = unscaledDelta;
  g.delta = unscaledDelta * g.scale;
  g.unscaledTime += unscaledDelta;
  g.time += g.delta;
  ++g.frame;
}

// Unused time carries over: a first frame of 1/60 s is too short for a 0.02 s step, and a second
// brings 0.033 s and allows one.
bool Time::fixedStepDue() {
  // A small tolerance keeps float frame times such as 1/50 from losing a step to rounding.
  return g.fixedTime + kFixedDeltaTime <= g.time + 1e-7;
}

void Time::beginFixedStep() {
  g.fixedTime += kFixedDeltaTime;
  g.inFixed = true;
}

void Time::endFixedStep() {
  g.inFixed = false;
  ++g.steps;
}

}  // namespace engine
