#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine::samples {

// Turns and drifts its object while spinning.
class SampleSpinner : public Component {
 public:
  float speed = 90;  // degrees per second
  bool spinning = true;
  Vec3 drift;  // world units per second

  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("spinning", spinning);
    v("drift", drift);
  }

  void toggle() { spinning = !spinning; }

 protected:
  void update() override;
};

}  // namespace engine::samples
