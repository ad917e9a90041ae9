#include "game/tutorial/TutorialManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

engine::Ref<TutorialManager> TutorialManager::main;

ENGINE_REGISTER_COMPONENT(TutorialManager, "TutorialManager") {}

}  // namespace pondaro
