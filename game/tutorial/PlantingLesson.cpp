/*
 * Looks up the seed store and takes its first offer as the seeds to plant.
 */
#include "game/tutorial/PlantingLesson.h"

#include "game/screens/StoreControl.h"

namespace pondaro {

void PlantingLesson::FindSeedStore() {
  store = SeedStoreControl();
  if (store && !store->sellItems.empty()) initSeeds = store->sellItems.front().item;
}

}  // namespace pondaro
