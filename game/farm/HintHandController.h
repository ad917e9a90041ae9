#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

class DecoClass;
class SpawnEgg;

// The pointing hand that shows the player where to act. It hides after its life time, or as soon
// as the egg or placeable it points at is selected.
class HintHandController : public engine::Component {
 public:
  float lifeTime = 1;
  float lifeCounter = 0;
  bool enableTimer = false;
  engine::Ref<engine::GameObject> selectableObj;

  template <class V>
  void fields(V& v) {
    v("lifeTime", lifeTime);
    v("lifeCounter", lifeCounter);
    v("enableTimer", enableTimer);
    v("selectableObj", selectableObj);
  }

  void SetTarget(engine::GameObject* newSelectable, float time);
  // Puts `hand` under `target` at `offset` and points it at the target for `time` seconds.
  static void PointAt(engine::GameObject* hand, engine::GameObject& target, engine::Vec3 offset,
                      float time);
  void DestroyHand();

 protected:
  void update() override;
  void onDestroy() override { StopListening(); }

 private:
  void StopListening();

  engine::Ref<SpawnEgg> egg_;
  engine::Ref<DecoClass> deco_;
};

}  // namespace pondaro
