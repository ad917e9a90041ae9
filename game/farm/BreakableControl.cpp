#include "game/farm/BreakableControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace pondaro {

void BreakableControl::CollisionCheck(engine::GameObject*, const std::string& type) {
  engine::log::info("BreakableControl.CollisionCheck " + name() + " " + type);
}

ENGINE_REGISTER_COMPONENT(BreakableControl, "BreakableControl") {}

}  // namespace pondaro
