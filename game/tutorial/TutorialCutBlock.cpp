/*
 * Prepares the grass plots, points at the tool selector and waits for the player to take the
 * cutting tool, then starts the next lesson. The steps run in one routine, with an analytics event
 * after each of the player's two actions.
 */
#include "game/tutorial/TutorialCutBlock.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/farm/CropControl.h"
#include "game/persistence/FarmManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

void TutorialCutBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

void TutorialCutBlock::PrepareGrass() {
  const std::vector<CropControl*> plots =
      engine::World::current()->findObjectsOfType<CropControl>();
  int grass = 0;
  // Counted before SetUp runs below, so the number describes the farm as the lesson found it.
  for (const CropControl* plot : plots) grass += plot->state == CropControl::states::grass ? 1 : 0;
  engine::log::info("Crops " + std::to_string(plots.size()));
  // Nine grass plots or fewer, or no plots at all, request a farm update; ten don't.
  if (plots.empty() || grass <= kFewGrassPlots) {
    if (FarmManager* farm = GameManager::farm.get()) farm->update = true;
  }
  for (CropControl* plot : plots) plot->SetUp();
  engine::log::info("Grass " + std::to_string(grass));
}

engine::Routine TutorialCutBlock::Run() {
  GameManager::SetState(GameManager::gamestate::Tutorial);
  co_await engine::wait::seconds(0.5f);
  PrepareGrass();
  PointAtToolSelector(0);
  const ToolClass* before = CurrentTool();
  // Waits for a change to any other tool; ToolChoice then makes sure it is the right one.
  co_await engine::wait::until([before] { return CurrentTool() != before; });
  AnalyticsManager::SendAnalytic("TapOnToolSelector_2");
  co_await ToolChoice(tool.get());
  AnalyticsManager::SendAnalytic("CutTool_3");
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  engine::log::info(std::string(engine::enumName(GameManager::state)));
  co_await engine::wait::seconds(0.5f);
  StartNext(nextBlock.get());
}

ENGINE_REGISTER_COMPONENT(TutorialCutBlock, "TutorialCutBlock") {}

}  // namespace pondaro
