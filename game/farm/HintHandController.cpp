#include "game/farm/HintHandController.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/util/Log.h"

namespace pondaro {

void HintHandController::SetTarget(engine::Transform* target, int value) {
  const std::string at = target ? target->gameObject().name() : std::string("none");
  engine::log::info("HintHandController.SetTarget " + at + " " + std::to_string(value));
}

ENGINE_REGISTER_COMPONENT(HintHandController, "HintHandController") {}

}  // namespace pondaro
