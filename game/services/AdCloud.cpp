#include "game/services/AdCloud.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void AdCloud::Reward() {
  SpawnAtFarmer("Cloud", value);
  gameObject().setActive(false);
  callEvent.invoke();
  ReportShown();
}

ENGINE_REGISTER_COMPONENT(AdCloud, "AdCloud") {}

}  // namespace pondaro
