/*
 * Registers AdCloud, whose reward is AdSpawnReward's with the template "Cloud".
 */
#include "game/services/AdCloud.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(AdCloud, "AdCloud") {}

}  // namespace pondaro
