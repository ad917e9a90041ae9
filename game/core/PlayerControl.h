#pragma once

#include "engine/physics/Contact.h"
#include "game/core/FarmerControl.h"

namespace pondaro {

// The farmer the whole game uses (GameManager.farmer): it walks while a moved hold steers it and
// acts with the tool in its hand on a tap, on the object it walked into or the one under its
// steering point; with the plow it creates or removes a crop plot on the cell it stands on.
class PlayerControl : public FarmerControl {
 public:
  using states = FarmerControl::states;

  // After a tap, in seconds: back to Idle, Idle again, acting on the target, planting.
  static constexpr float kSetStateDelay = 0.8f;
  static constexpr float kIdleDelay = 1.1f;
  static constexpr float kTriggerDelay = 0.55f;
  static constexpr float kPlantDelay = 0.45f;

  template <class V>
  void fields(V& v) {
    FarmerControl::fields(v);
  }

  void Idle() override;
  void MoveTarget() override;
  void TapAction() override;
  void TriggerAction();
  void PlantCrop();

  void onCollisionEnter(const engine::Contact& contact) override;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace pondaro
