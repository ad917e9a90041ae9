/*
 * Runs the wipe as one routine with two climbs of the cut-off threshold: 0 to 2 to cover, then -1
 * to 2 to uncover, with the hold and the call-back between them. CallBack and delayTime are read
 * only after the first climb, so WipeConfig may come before or after Wipe. start and WipeClose go
 * straight to the resting state and drop a pending call-back.
 */
#include "game/screens/TransitionManager.h"

#include <algorithm>

#include "engine/render/CutoffMesh.h"
#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

engine::Ref<TransitionManager> TransitionManager::current;

namespace {
// Both climbs end at this threshold and the smoothing tells them apart: with -0.2 the screen is
// then covered, with 0.2 it is uncovered, as in Rest.
constexpr float kCovered = 2;
// Steps of 0.05 summed in floats land a hair off 2.
constexpr float kReachSlack = 1e-4f;
}  // namespace

void TransitionManager::awake() { wipeImage = getComponent<engine::CutoffImage>(); }

void TransitionManager::start() {
  current = this;
  WipeClose();
}

bool TransitionManager::ImageEnabled() const {
  const engine::CutoffImage* image = wipeImage.get();
  return image != nullptr && image->isActiveAndEnabled();
}

void TransitionManager::SetCutoff(float cutoff) {
  engine::CutoffImage* image = wipeImage.get();
  if (image == nullptr) return;
  if (engine::Material* m = image->material.get()) m->setFloat(engine::CutoffMesh::kCutoff, cutoff);
}

void TransitionManager::SetMaterial(float cutoff, float smoothing) {
  SetCutoff(cutoff);
  engine::CutoffImage* image = wipeImage.get();
  if (image == nullptr) return;
  if (engine::Material* m = image->material.get()) {
    m->setFloat(engine::CutoffMesh::kSmoothing, smoothing);
  }
}

void TransitionManager::WipeConfig(std::function<void()> NewCallback, float newDelayitTime) {
  CallBack = std::move(NewCallback);
  delayTime = newDelayitTime;
}

void TransitionManager::WipeClose() {
  stopRoutine(currentRutine);
  Rest();
}

void TransitionManager::Rest() {
  CallBack = nullptr;
  delayTime = 0.1f;
  SetMaterial(kCovered, 0.2f);
  if (engine::CutoffImage* image = wipeImage.get()) image->raycastTarget = false;
}

void TransitionManager::Wipe() {
  // A running wipe starts over from 0; a call-back it has not run yet stays set for the new one.
  stopRoutine(currentRutine);
  currentRutine = startRoutine(WipeRoutine());
}

engine::Routine TransitionManager::Climb(float lowest, bool& reached) {
  reached = false;
  while (ImageEnabled()) {
    // At a speed of 0.05 the climb from 0 takes 40 steps and the one from -1 takes 60; without the
    // slack below, a sum just under 2 would cost one more.
    wipevalue = std::clamp(wipevalue + speed, lowest, kCovered);
    if (wipevalue >= kCovered - kReachSlack) wipevalue = kCovered;
    SetCutoff(wipevalue);
    if (wipevalue >= kCovered) {
      reached = true;
      co_return;
    }
    co_await engine::wait::fixedStep();
  }
}

engine::Routine TransitionManager::WipeRoutine() {
  // Cover.
  wipevalue = 0;
  SetMaterial(0, -0.2f);
  if (engine::CutoffImage* image = wipeImage.get()) image->raycastTarget = true;
  bool reached = false;
  co_await Climb(0, reached);
  if (!reached) co_return;
  SetMaterial(-1, 0.2f);
  wipevalue = -1;
  // Hold.
  co_await engine::wait::seconds(delayTime);
  if (CallBack) {
    // The local keeps the function alive even if it changes CallBack while it runs; the explicit
    // null is needed because a moved-from std::function has an unspecified value.
    const std::function<void()> call = std::move(CallBack);
    CallBack = nullptr;
    call();
  }
  delayTime = 0.1f;
  // Uncover.
  co_await Climb(-1, reached);
  if (!reached) co_return;
  delayTime = 0;
  wipevalue = 0;
  SetMaterial(0, -0.2f);
  Rest();
}

ENGINE_REGISTER_COMPONENT(TransitionManager, "TransitionManager") {}

}  // namespace pondaro
