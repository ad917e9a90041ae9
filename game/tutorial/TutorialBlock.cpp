#include "game/tutorial/TutorialBlock.h"

#include "engine/scene/GameObject.h"
#include "engine/util/Log.h"

namespace pondaro {

void TutorialBlock::OnTrigger() { engine::log::info("Trigger step: " + ToString()); }

std::string TutorialBlock::ToString() const {
  return gameObject().name() + " (" + typeName() + ")";
}

}  // namespace pondaro
