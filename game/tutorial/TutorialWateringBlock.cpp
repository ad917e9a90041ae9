/*
 * Runs the whole lesson as one coroutine, Run, which awaits each step in turn: choosing the tool,
 * watering, choosing the basket, picking up and selling. The game state is Tutorial while a tool
 * is being chosen and Play while the player works the farm. Bins are closed before watering, the
 * sale bin alone is opened for selling, and the rest follow at the end. If no plot is in the crop
 * state, at the start or after the tool choice, NothingPlanted ends the lesson instead.
 */
#include "game/tutorial/TutorialWateringBlock.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/farm/CropControl.h"
#include "game/farm/ExchangeObj.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

void TutorialWateringBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

void TutorialWateringBlock::NothingPlanted() {
  engine::log::info("End");
  ShowOverlay(false);
  // The two closing carrot events are sent on this path too, although nothing was picked up or
  // sold.
  AnalyticsManager::SendAnalytic("LastPickUpCarrot_24");
  AnalyticsManager::SendAnalytic("CarrotsSold_25");
  LessonWorld::EnableBins(true);
  LessonWorld::EnableUpgradables();
  RecordDone();
}

engine::Routine TutorialWateringBlock::Choose(const ToolClass* chosen) {
  // The state stays Tutorial when this returns; Run sets it back to Play.
  GameManager::SetState(GameManager::gamestate::Tutorial);
  PointAtToolSelector(0);
  co_await ToolChoice(chosen);
}

engine::Routine TutorialWateringBlock::WaterPlots(std::vector<engine::Ref<CropControl>>& plots) {
  const size_t initial = plots.size();
  // The list must not be empty here, as its first plot is read at once; Run checks that
  // beforehand. Run also owns the list, which has to outlive this routine.
  Guide(&plots.front()->gameObject());
  engine::log::info("Init Crops " + std::to_string(initial));
  while (!plots.empty()) {
    const size_t before = plots.size();
    // A plot counts as watered once it leaves the crop state, and a destroyed plot is dropped as
    // well, so it cannot hold up the lesson.
    std::erase_if(plots, [](const engine::Ref<CropControl>& plot) {
      return !plot || plot->state != CropControl::states::crop;
    });
    if (plots.size() < before) {
      // The list only shrinks, so this holds for the first drop alone: going from 6 plots to 4
      // sends the event, going from 4 to 3 does not.
      if (before == initial) AnalyticsManager::SendAnalytic("FirstWateredSeed_20");
      Guide(plots.empty() ? nullptr : &plots.front()->gameObject());
    }
    if (!plots.empty()) co_await engine::wait::nextFrame();
  }
  AnalyticsManager::SendAnalytic("LastWateredSeed_21");
  Unguide();
}

void TutorialWateringBlock::OpenSaleBin() {
  engine::GameObject* bin = engine::World::current()->find(kBin);
  if (bin == nullptr) return;
  // The colliders and the exchange component are switched on separately, as the bin needs both to
  // be back in use.
  LessonWorld::EnableColliders(*bin, true);
  if (ExchangeObj* exchange = bin->getComponent<ExchangeObj>()) exchange->setEnabled(true);
}

engine::Routine TutorialWateringBlock::Run() {
  using State = GameManager::gamestate;
  co_await engine::wait::seconds(0.5f);
  if (LessonWorld::Plots(CropControl::states::crop).empty()) {
    NothingPlanted();
    co_return;
  }
  co_await engine::wait::seconds(0.2f);
  co_await Choose(tool.get());
  AnalyticsManager::SendAnalytic("SelectedCan_19");
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  LessonWorld::FarmerIdle();
  GameManager::SetState(State::Play);
  LessonWorld::EnableBins(false);
  std::vector<engine::Ref<CropControl>> plots;
  // The plots are kept as references because some may be destroyed during the frames that watering
  // takes.
  for (CropControl* plot : LessonWorld::Plots(CropControl::states::crop)) plots.emplace_back(plot);
  // What was planted may be gone by now: the farm is opened up again rather than left closed.
  if (plots.empty()) {
    NothingPlanted();
    co_return;
  }
  co_await WaterPlots(plots);
  co_await engine::wait::seconds(0.2f);
  LessonWorld::FarmerIdle();
  co_await Choose(toolBasket.get());
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  AnalyticsManager::SendAnalytic("SelectedBasket_22");
  co_await engine::wait::seconds(0.5f);
  GameManager::SetState(State::Play);
  co_await PickUpCarrots("FirstPickUpCarrot_23");
  AnalyticsManager::SendAnalytic("LastPickUpCarrot_24");
  // Only the bin named by kBin opens now; the others wait until the pile is empty and the lesson
  // is recorded.
  OpenSaleBin();
  Guide(engine::World::current()->find(kBin));
  while (LessonWorld::PileCount() > 0) co_await engine::wait::seconds(0.1f);
  Unguide();
  ShowOverlay(false);
  AnalyticsManager::SendAnalytic("CarrotsSold_25");
  RecordDone();
  LessonWorld::EnableBins(true);
  LessonWorld::EnableUpgradables();
}

ENGINE_REGISTER_COMPONENT(TutorialWateringBlock, "TutorialWateringBlock") {}

}  // namespace pondaro
