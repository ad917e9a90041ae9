#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "game/farm/AreaDeco.h"

namespace pondaro {

// Holds water poured from the watering can and waters one dry planted plot of its area per step
// until it is empty.
class SprinklerControl : public AreaDeco {
 public:
  engine::Ref<engine::ParticleSystem> particles;

  template <class V>
  void fields(V& v) {
    AreaDeco::fields(v);
    v("particles", particles);
  }

  static constexpr float kFade = 0.35f;

  void Interaction(engine::GameObject* obj) override;
  void CheckCrops() override;
  void SetDisplay() override;

 protected:
  void FirstActive() override;
  void update() override;
};

}  // namespace pondaro
