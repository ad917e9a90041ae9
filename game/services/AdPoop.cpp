#include "game/services/AdPoop.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void AdPoop::Reward() {
  SpawnAtFarmer("PoopAd", value);
  gameObject().setActive(false);
  callEvent.invoke();
  ReportShown();
}

ENGINE_REGISTER_COMPONENT(AdPoop, "AdPoop") {}

}  // namespace pondaro
