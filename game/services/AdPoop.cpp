/*
 * Registers AdPoop, whose reward is AdSpawnReward's with the template "PoopAd".
 */
#include "game/services/AdPoop.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(AdPoop, "AdPoop") {}

}  // namespace pondaro
