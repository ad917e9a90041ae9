#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

class DropItemControl;

// The wobbling tower of drops the farmer carries while the pick-up tool is in hand. The piled
// drops are the pile's children, bottom first.
class ObjectPileUp : public engine::Component {
 public:
  static constexpr int kDefaultLimit = 10;

  engine::Ref<engine::Shape> coll;
  engine::Vec3 prevPos;
  float wooble = 0;
  // A drop is taken while the pile has at most this many, so it holds one more.
  int itemLimit = 0;

  template <class V>
  void fields(V& v) {
    v("coll", coll);
    v("itemLimit", itemLimit);
  }

  // Piles a drop that can be picked up while the pick-up tool is selected.
  void PileUp(DropItemControl* drop);
  // The active drops on the pile, bottom first.
  std::vector<DropItemControl*> ReturnPile() const;
  int PileCount() const { return transform().childCount(); }
  // Offers each drop of the list, made ready to be picked up.
  void PassPile(const std::vector<DropItemControl*>& drops);
  // Every drop falls back to the ground.
  void UnpileAll();
  bool HasRoom() const { return PileCount() <= itemLimit; }

  void onTriggerEnter(const engine::Contact& contact) override;
  // A drop that lands on the farmer waits before it can be piled; it is taken once it may be.
  void onTriggerStay(const engine::Contact& contact) override;
  void onCollisionEnter(const engine::Contact& contact) override;

 protected:
  void start() override;
  void update() override;

 private:
  void TakeFrom(const engine::Contact& contact);
};

}  // namespace pondaro
