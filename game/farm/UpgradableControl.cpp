#include "game/farm/UpgradableControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace pondaro {

void UpgradableControl::Upgrade() { engine::log::info("UpgradableControl.Upgrade " + name()); }

ENGINE_REGISTER_COMPONENT(UpgradableControl, "UpgradableControl") {
  b.op("Upgrade", &UpgradableControl::Upgrade);
}

}  // namespace pondaro
