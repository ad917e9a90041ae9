#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// A way to another background area: walking in saves the farm, wipes the screen, swaps the
// current area for the named one and puts the farmer at the gate of the same name there.
class GateControl : public engine::Component {
 public:
  engine::Ref<engine::GameObject> spawnPoint;
  engine::Ref<engine::GameObject> parentObj;
  std::string bgName;
  bool activeLock = false;

  template <class V>
  void fields(V& v) {
    v("spawnPoint", spawnPoint);
    v("parentObj", parentObj);
    v("bgName", bgName);
  }

  void CheckGate();
  void ChangeBG();
  void SpawnBg();
  void DestroyParent();

 protected:
  void start() override;
  void onTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace pondaro
