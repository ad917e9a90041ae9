#pragma once

#include "engine/physics/Contact.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/farm/FenceControl.h"

namespace pondaro {

// A door in a fence line: it swings to the other side when the farmer pushes into it, and swings
// back 1.5 s after the last push.
class FenceDoorControl : public engine::Component {
 public:
  engine::Ref<FenceControl> thisFence;

  template <class V>
  void fields(V& v) {
    v("thisFence", thisFence);
  }

  static constexpr float kCloseDelay = 1.5f;

  void Open();
  void CloseDoor();

  void onCollisionEnter(const engine::Contact& contact) override;

 protected:
  // A door authored on a post's line belongs to that post.
  void awake() override;
};

}  // namespace pondaro
