#pragma once

#include "engine/physics/Contact.h"
#include "game/core/FarmerControl.h"

namespace pondaro::standalone {

// The self-contained farmer that pairs with the self-contained camera: it does not register with
// the game manager, acts on the marker's place, and picks targets from contacts by their tag.
class PlayerControl : public FarmerControl {
 public:
  using states = FarmerControl::states;

  static constexpr float kSetStateDelay = 0.7f;
  static constexpr float kIdleDelay = 0.8f;
  static constexpr float kCropDelay = 0.55f;
  static constexpr float kPlantDelay = 0.5f;

  template <class V>
  void fields(V& v) {
    FarmerControl::fields(v);
  }

  void Idle() override;
  void MoveTarget() override;
  void TapAction() override;
  void CropAction();
  void PlantCrop();

  void onCollisionEnter(const engine::Contact& contact) override { Contacted(contact); }
  void onTriggerEnter(const engine::Contact& contact) override { Contacted(contact); }

 protected:
  void start() override;

 private:
  void Contacted(const engine::Contact& contact);
  engine::Vec3 MarkerPosition() const;
};

}  // namespace pondaro::standalone
