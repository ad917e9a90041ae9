#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// An arrow above the farmer that points toward a target (the tutorial points it at things).
class CompassController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  bool isEnabled = false;
  engine::Ref<engine::GameObject> prefabCompass;
  engine::Ref<engine::GameObject> compass;

  template <class V>
  void fields(V& v) {
    v("target", target);
    v("isEnabled", isEnabled);
    v("prefabCompass", prefabCompass);
    v("compass", compass);
  }

  // How far above the farmer the arrow stands.
  static constexpr float kHeight = 1;

  void Enable(engine::GameObject* newTarget);
  void Disable();

 protected:
  void update() override;
};

}  // namespace pondaro
