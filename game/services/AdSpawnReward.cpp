/*
 * Creates the reward at the farmer, then hides the button before callEvent and ReportShown run.
 */
#include "game/services/AdSpawnReward.h"

namespace pondaro {

void AdSpawnReward::Reward() {
  SpawnAtFarmer(TemplateName(), value);
  gameObject().setActive(false);
  callEvent.invoke();
  ReportShown();
}

}  // namespace pondaro
