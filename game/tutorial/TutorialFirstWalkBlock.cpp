/*
 * One routine opens play, points the compass at the farm and counts the grass drops once a frame,
 * starting the next lesson when enough lie about.
 */
#include "game/tutorial/TutorialFirstWalkBlock.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

void TutorialFirstWalkBlock::OnTrigger() {
  engine::log::info("Tutorial First Walk");
  startRoutine(Run());
}

engine::Routine TutorialFirstWalkBlock::Run() {
  co_await engine::wait::seconds(0.2f);
  GameManager::SetState(GameManager::gamestate::Play);
  Guide(LessonWorld::FarmObject());
  // No count is -1, so the first pass logs even zero drops; later passes log only when the number
  // has changed.
  int logged = -1;
  while (true) {
    const int drops = LessonWorld::DropCount(LessonWorld::kGrassDropId);
    if (drops != logged) engine::log::info("Grass drops " + std::to_string(drops));
    logged = drops;
    NoteFirstCut("FirstCutGrass_4");
    // The test is strict: with kEnoughDrops at 4, the fifth drop ends the loop.
    if (drops > kEnoughDrops) break;
    co_await engine::wait::nextFrame();
  }
  AnalyticsManager::SendAnalytic("EndCutGrass_5");
  LessonWorld::FarmerIdle();
  StartNext(nextBlock.get());
  engine::log::info("Step completed");
}

ENGINE_REGISTER_COMPONENT(TutorialFirstWalkBlock, "TutorialFirstWalkBlock") {}

}  // namespace pondaro
