/*
 * Leads the player through choosing a tool, gathering grass and emptying the pile. Run awaits
 * PickUpGrass in the middle, which guides to one drop at a time and lets TakeOff strike the piled
 * and vanished ones from its list. Progress is read from the farmer's pile, so it does not matter
 * which drop the player really picks up.
 */
#include "game/tutorial/TutorialPickUpBlock.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ObjectPileUp.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

namespace {
// The two lessons before this one are recorded with it.
const std::vector<int> kEarlierLessons = {0, 1};
}  // namespace

void TutorialPickUpBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

bool TutorialPickUpBlock::TakeOff(std::vector<engine::Ref<DropItemControl>>& grass, int index) {
  const ObjectPileUp* pile = LessonWorld::FarmerPile();
  const engine::Transform* child =
      pile != nullptr && index < pile->PileCount() ? pile->transform().child(index) : nullptr;
  const DropItemControl* piled =
      child != nullptr ? child->gameObject().getComponent<DropItemControl>() : nullptr;
  const size_t before = grass.size();
  // The test for an empty reference comes first because the last test goes through the drop. If
  // the pile has no piece at `index`, `piled` is null and matches no live drop, so only gone or
  // inactive ones are struck.
  std::erase_if(grass, [piled](const engine::Ref<DropItemControl>& drop) {
    return !drop || drop.get() == piled || !drop->gameObject().activeInHierarchy();
  });
  return grass.size() < before;
}

engine::Routine TutorialPickUpBlock::PickUpGrass() {
  // A snapshot: grass that falls after this point is not added to the list.
  std::vector<engine::Ref<DropItemControl>> grass;
  for (DropItemControl* drop : LessonWorld::Drops(LessonWorld::kGrassDropId))
    grass.emplace_back(drop);
  engine::log::info("Grass " + std::to_string(grass.size()));
  bool first = true;
  // A full pile goes to the bin as it is: the grass it has no room for stays on the field.
  for (int j = 0; !grass.empty() && !LessonWorld::PileFull(); ++j) {
    Guide(&grass.front()->gameObject());
    engine::log::info("Primer drop");
    // Round j waits for more than j pieces. From an empty pile, round 0 ends with the first piece,
    // which TakeOff looks up at index 0, and round 1 with the second, at index 1.
    co_await engine::wait::until([j] { return LessonWorld::PileCount() > j; });
    engine::log::info("pile up");
    // TakeOff stands on the left so that it runs in every round; behind `first` it would stop
    // pruning the list after the first pick-up.
    if (TakeOff(grass, j) && first) {
      first = false;
      AnalyticsManager::SendAnalytic("FirstPickUpGrass_7");
    }
  }
}

engine::Routine TutorialPickUpBlock::Run() {
  GameManager::SetState(GameManager::gamestate::Tutorial);
  PointAtToolSelector(0);
  Unguide();
  co_await ToolChoice(tool.get());
  AnalyticsManager::SendAnalytic("SelectedBasket_6");
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  GameManager::SetState(GameManager::gamestate::Play);
  co_await PickUpGrass();
  AnalyticsManager::SendAnalytic("EndPickUpGrass_8");
  Guide(engine::World::current()->find("Bin"));
  co_await engine::wait::until([] { return LessonWorld::PileCount() == 0; });
  AnalyticsManager::SendAnalytic("GassSold_9");
  LessonWorld::FarmerIdle();
  Unguide();
  RecordDone();
  LessonWorld::RecordListed(kEarlierLessons);
  StartNext(nextBlock.get());
}

ENGINE_REGISTER_COMPONENT(TutorialPickUpBlock, "TutorialPickUpBlock") {}

}  // namespace pondaro
