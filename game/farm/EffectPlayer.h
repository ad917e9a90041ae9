#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Plays named effects and sounds for authored animation and button content.
class EffectPlayer : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;

  template <class V>
  void fields(V& v) {
    v("target", target);
  }

  // The particle effect at `target`, or at this object without one.
  void VFXPlay(const std::string& vfx);
  void SFXPlay(const std::string& SfxPlay);
};

}  // namespace pondaro
