#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Keeps an interface element over a point of the farm: its rectangle (anchored at the screen's
// lower-left corner) follows `target` + `offset` through the main camera, so labels and panels
// can belong to things on the farm.
class ScreenAnchor : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Vec3 offset;

  template <class V>
  void fields(V& v) {
    v("target", target);
    v("offset", offset);
  }

 protected:
  void lateUpdate() override;
};

}  // namespace pondaro
