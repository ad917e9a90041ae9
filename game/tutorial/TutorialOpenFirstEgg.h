#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/farm/SpawnEgg.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// The numbered series' last lesson: it ends when the first egg of the farm hatches. With no egg
// yet it waits for one, since the tutorial cannot finish without it.
class TutorialOpenFirstEgg : public TutorialBlock {
 public:
  engine::Ref<SpawnEgg> firstEgg;
  bool isReady = false;
  engine::Ref<engine::GameObject> handImage;
  bool hatched = false;

  // How often the farm is searched for an egg while it has none.
  static constexpr float kEggLook = 1;

  template <class V>
  void fields(V& v) {
    v("handImage", handImage);
  }

  void OnTrigger() override;
  void HatchEgg();

 private:
  engine::Routine Run();
};

}  // namespace pondaro
