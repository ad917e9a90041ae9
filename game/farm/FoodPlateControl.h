#pragma once

#include <vector>

#include "engine/physics/Contact.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/farm/DecoClass.h"
#include "game/farm/ObjectPileUp.h"

namespace pondaro {

class DropItemControl;

// A plate that holds a pile of food: the farmer's pile is emptied onto it (or takes the food
// back when the farmer carries nothing), and it offers its food to hungry animals nearby, one
// food per pass, turning the pile so that each food gets its turn.
class FoodPlateControl : public DecoClass {
 public:
  int amount = 4;
  float range = 2;
  float time = 2;
  engine::Ref<ObjectPileUp> pile;
  engine::Ref<engine::GameObject> display;
  bool locked = false;
  engine::Ref<ObjectPileUp> pileOut;

  template <class V>
  void fields(V& v) {
    DecoClass::fields(v);
    v("amount", amount);
    v("range", range);
    v("time", time);
    v("pile", pile);
    v("display", display);
    v("locked", locked);
  }

  void Piling();
  void FeedMob();
  void SetDisplay();

  void onTriggerEnter(const engine::Contact& contact) override;

 protected:
  void FirstActive() override;

 private:
  std::vector<DropItemControl*> Food() const;
};

}  // namespace pondaro
