/*
 * Leads from choosing a tool to a set number of planted carrots. The seeds are topped up before
 * the tool is pointed at, so that planting can begin as soon as play opens. From then on two
 * things are watched each frame: DropPlanted prunes the list of plowed plots and moves the
 * compass, while CarrotPlots alone decides when the lesson ends.
 */
#include "game/tutorial/TutorialPlantBlock2.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/core/InputControl.h"
#include "game/farm/CropControl.h"
#include "game/screens/SeedSelector.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

void TutorialPlantBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  FindSeedStore();
  startRoutine(Run());
}

// A new player owns no seeds yet: the lesson hands out what it needs, never taking any away.
void TutorialPlantBlock2::GiveSeeds() {
  ItemObj* seeds = initSeeds.get();
  SeedSelector* selector = SeedSelector::main.get();
  if (seeds == nullptr || selector == nullptr) return;
  const int owned = SeedSelector::OwnedCount(seeds);
  // Tops up to the target: a player who owns 1 seed is given 2, and one who owns 3 or more is
  // given none.
  if (owned < kEnoughCarrots) selector->SeedUpdate(seeds, kEnoughCarrots - owned);
}

int TutorialPlantBlock2::CarrotPlots() {
  int carrots = 0;
  // Goes by crop id over all plots in the world, so carrots planted before the lesson count as
  // well.
  for (const CropControl* plot : engine::World::current()->findObjectsOfType<CropControl>())
    carrots += plot->cropId == kCarrotCropId ? 1 : 0;
  return carrots;
}

bool TutorialPlantBlock2::DropPlanted(std::vector<CropControl*>& plots) {
  // The plots that remain keep their order, so the compass moves on to the next one in the list.
  const auto planted = std::remove_if(plots.begin(), plots.end(), [](const CropControl* plot) {
    return plot->state == CropControl::states::crop;
  });
  // Leaving early keeps the compass as it is in frames where nothing was planted.
  if (planted == plots.end()) return false;
  plots.erase(planted, plots.end());
  // front() must not be called on an empty vector, hence the null once the last plot is gone.
  Guide(plots.empty() ? nullptr : &plots.front()->gameObject());
  return true;
}

engine::Routine TutorialPlantBlock2::Run() {
  using State = GameManager::gamestate;
  co_await engine::wait::seconds(0.1f);
  GameManager::SetState(State::Tutorial);
  co_await engine::wait::seconds(0.5f);
  // At start-up the lesson may begin before the popups have registered.
  if (!initSeeds) FindSeedStore();
  GiveSeeds();
  PointAtToolSelector(0.5f);
  const ToolClass* plow = tool.get();
  co_await engine::wait::until([plow] { return CurrentTool() == plow; });
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  GameManager::SetState(State::Play);
  InputControl::OffUI();
  engine::log::info("Set state " + std::string(engine::enumName(GameManager::state)));
  AnalyticsManager::SendAnalytic("SelectPlow");
  std::vector<CropControl*> plowed = LessonWorld::Plots(CropControl::states::plow);
  engine::log::info("Crops " + std::to_string(CarrotPlots()));
  engine::log::info("Empty Crops " + std::to_string(plowed.size()));
  Guide(plowed.empty() ? nullptr : &plowed.front()->gameObject());
  bool firstSeed = false;
  // With three carrots already standing the loop is skipped, and LastSeed is sent without a
  // FirstSeed.
  while (CarrotPlots() < kEnoughCarrots) {
    // DropPlanted comes first in the condition because it has to run each frame, also after the
    // first seed has been reported.
    if (DropPlanted(plowed) && !firstSeed) {
      firstSeed = true;
      AnalyticsManager::SendAnalytic("FirstSeed");
    }
    co_await engine::wait::nextFrame();
  }
  AnalyticsManager::SendAnalytic("LastSeed");
  Unguide();
  StartNext(nextBlock.get());
  RecordDone();
}

ENGINE_REGISTER_COMPONENT(TutorialPlantBlock2, "TutorialPlantBlock2") {}

}  // namespace pondaro
