#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/CutoffImage.h"

namespace pondaro {

// The screen wipe: a full-screen image whose cut-off material covers the screen, holds it covered
// while a call-back swaps what is behind it, and uncovers it again.
class TransitionManager : public engine::Component {
 public:
  static engine::Ref<TransitionManager> current;

  // Run once while the screen is covered; read only after covering, so callers may set it right
  // after Wipe().
  std::function<void()> CallBack;
  float delayTime = 0.1f;
  engine::Ref<engine::CutoffImage> wipeImage;
  float wipevalue = 0;
  // Threshold change per physics step.
  float speed = 0.05f;
  engine::RoutineHandle currentRutine;

  template <class V>
  void fields(V& v) {
    v("delayTime", delayTime);
    v("speed", speed);
  }

  void Wipe();
  void WipeConfig(std::function<void()> NewCallback, float newDelayitTime);
  void WipeClose();
  bool Wiping() const { return currentRutine.running(); }

 protected:
  void awake() override;
  void start() override;

 private:
  engine::Routine WipeRoutine();
  // One phase: the threshold climbs by `speed` each physics step from its value to 2; false when
  // the image was disabled first.
  engine::Routine Climb(float lowest, bool& reached);
  bool ImageEnabled() const;
  // The uncovered resting state; lets the pointer through.
  void Rest();
  void SetMaterial(float cutoff, float smoothing);
  void SetCutoff(float cutoff);
};

}  // namespace pondaro
