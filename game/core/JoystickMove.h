#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// The joystick's knob: kept within `r` of its parent's position. `h` and `v` are its offset from
// the centre of the current drag; the farmer steers from the touch input, not from them.
class JoystickMove : public engine::Component {
 public:
  static engine::Ref<JoystickMove> instance;

  float R = 90;
  float speed = 6;
  float r = 90;
  engine::Vec3 centerPos;
  float h = 0;
  float v = 0;

  template <class V>
  void fields(V& vis) {
    vis("R", R);
    vis("speed", speed);
  }

  // Places the knob at p, pulled back onto the circle of radius r around the parent when beyond it.
  void MoveKnob(engine::Vec3 p);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
};

}  // namespace pondaro
