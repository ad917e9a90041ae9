/*
 * Keeps the first instance across scene loads and destroys the object of a later one. awake also
 * raises the stored session count, starting from 0, which AnalyticsManager sends with its events.
 */
#include "game/services/BrivantaMX.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"

namespace pondaro {

engine::Ref<BrivantaMX> BrivantaMX::instance;

void BrivantaMX::awake() {
  if (!instance) {
    instance = this;
    world().markPersistent(&gameObject());
  } else if (instance.get() != this) {
    world().destroy(&gameObject());
  }
  engine::Prefs& prefs = engine::prefs();
  prefs.setInt(keySessionCount, prefs.getInt(keySessionCount, 0) + 1);
}

ENGINE_REGISTER_COMPONENT(BrivantaMX, "BrivantaMX") {}

}  // namespace pondaro
