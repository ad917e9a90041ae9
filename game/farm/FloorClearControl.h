#pragma once

#include "engine/content/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace pondaro {

// A ground sprite whose cut-off grows with the player's level, revealing more ground each level.
class FloorClearControl : public engine::Component {
 public:
  float cutOffStep = 0.1f;
  engine::AssetRef<engine::Material> mat;
  float smothness = 0;

  template <class V>
  void fields(V& v) {
    v("cutOffStep", cutOffStep);
    v("mat", mat);
  }

  void SetValue();

 protected:
  void start() override;
};

}  // namespace pondaro
