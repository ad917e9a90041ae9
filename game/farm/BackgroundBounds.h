#pragma once

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// On a background area that a gate creates: the camera keeps inside this area's ground from the
// moment it appears. The ground is `ground`, or the object named `groundRoute` outside the area.
class BackgroundBounds : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> ground;
  std::string groundRoute;

  template <class V>
  void fields(V& v) {
    v("ground", ground);
    v("groundRoute", groundRoute);
  }

 protected:
  void start() override;
};

}  // namespace pondaro
