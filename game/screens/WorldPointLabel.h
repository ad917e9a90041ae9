#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Keeps an interface element over a point of the farm (a bin's price above its pile): its anchors
// follow where the main camera shows the target.
class WorldPointLabel : public engine::Component {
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
