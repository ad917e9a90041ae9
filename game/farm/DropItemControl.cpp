#include "game/farm/DropItemControl.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

std::vector<engine::Ref<DropItemControl>> DropItemControl::offDrops;

engine::GameObject* DropItemControl::ReUse(float x, float y) {
  transform().setParent(nullptr);
  std::erase_if(offDrops, [this](const engine::Ref<DropItemControl>& d) { return d == this; });
  gameObject().setActive(true);
  transform().setPosition({x, y, 0});
  return &gameObject();
}

ENGINE_REGISTER_COMPONENT(DropItemControl, "DropItemControl") {}

}  // namespace pondaro
