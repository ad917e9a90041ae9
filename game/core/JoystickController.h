#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/JoystickMove.h"

namespace pondaro {

// Shows an on-screen joystick where a press begins and moves its knob with the drag. It only
// shows the gesture; nothing reads it back.
class JoystickController : public engine::Component {
 public:
  engine::Ref<JoystickMove> joystickMove;
  // The joystick itself; its child is the knob.
  engine::Ref<engine::GameObject> joystickObj;
  bool beginDrag = false;

  template <class V>
  void fields(V& v) {
    v("joystickMove", joystickMove);
    v("joystickObj", joystickObj);
  }

  void BeginDrag();
  void Drag();
  void EndDrag();

 protected:
  void start() override;

 private:
  // The pointer in the joystick's own space: screen pixels inside a canvas, else the farm's plane.
  engine::Vec3 PointerPosition() const;
};

}  // namespace pondaro
