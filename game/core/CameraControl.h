#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/FollowCamera.h"

namespace pondaro {

// The farm scene's camera: follows the farmer (or what a popup is about), zooms on request and
// keeps the view inside the ground, which grows by a per-level addition.
class CameraControl : public FollowCamera {
 public:
  // Set when created; the last one wins.
  static engine::Ref<CameraControl> main;

  // Per-level additions to `bounds` (left, right, bottom, top).
  std::vector<Edges> boundsList;
  int level = 0;
  Edges boundsOffset{0, 0, 0, 0};

  template <class V>
  void fields(V& v) {
    FollowCamera::fields(v);
    v("boundsList", boundsList);
    v("level", level);
    v("boundsOffset", boundsOffset);
  }

  void UpgradeBounds(int newLevel);

 protected:
  Edges BoundsOffset() const override { return boundsOffset; }
  void awake() override { main = this; }
};

}  // namespace pondaro
