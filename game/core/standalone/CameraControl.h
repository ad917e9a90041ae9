#pragma once

#include "engine/scene/Ref.h"
#include "game/core/FollowCamera.h"

namespace pondaro::standalone {

// The self-contained camera that pairs with the self-contained farmer: the same glide, zoom and
// clamp, bounded by its ground picture alone.
class CameraControl : public FollowCamera {
 public:
  static engine::Ref<CameraControl> main;

  template <class V>
  void fields(V& v) {
    FollowCamera::fields(v);
  }

 protected:
  void awake() override { main = this; }
};

}  // namespace pondaro::standalone
