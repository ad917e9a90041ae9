/*
 * Runs the lesson through Run, which awaits ChooseCan, Water, PickUp and Sell in that order.
 * targetCrops is the list they share: Run fills it once the can is chosen, and Water empties it as
 * plots leave the crop state. Drops are frozen before the first wait and bins are shut before
 * watering, and both ways out, Sell and EndWithoutPlots, undo this and start the next block. The
 * game state returns to Play after each tool choice so that the player can act on the farm.
 */
#include "game/tutorial/TutorialWateringBlock2.h"

#include <algorithm>
#include <string>

#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ExchangeObj.h"
#include "game/farm/ObjectPileUp.h"
#include "game/screens/ToolSelector.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

namespace {

// A pile and its collider are switched together, so that neither is left on without the other; a
// bin without a pile is accepted.
void enablePile(ObjectPileUp* pile, bool enabled) {
  if (pile == nullptr) return;
  pile->setEnabled(enabled);
  if (engine::Shape* coll = pile->coll.get()) coll->setEnabled(enabled);
}

}  // namespace

void TutorialWateringBlock2::HideHand() {
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
}

void TutorialWateringBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

// Only drops that exist at the time of the call are changed. Thawing gives each of them the pickup
// type without looking at what it was before.
void TutorialWateringBlock2::FreezeDrops(bool frozen) {
  for (int id : {kWildDropId, LessonWorld::kGrassDropId}) {
    for (DropItemControl* drop : LessonWorld::Drops(id))
      drop->type = frozen ? DropItemControl::types::non : DropItemControl::types::pickup;
  }
}

void TutorialWateringBlock2::EnableBins(bool enabled) {
  // Switched-off bins are found too: this lesson switches them off.
  for (ExchangeObj* bin : engine::World::current()->findObjectsOfType<ExchangeObj>(true)) {
    // Bins on inactive objects keep whatever setting they have.
    if (!bin->gameObject().activeInHierarchy()) continue;
    bin->setEnabled(enabled);
    enablePile(bin->pile.get(), enabled);
    // Colliders are switched on when opening but left alone when closing.
    if (enabled) LessonWorld::EnableColliders(bin->gameObject(), true);
  }
}

void TutorialWateringBlock2::EndWithoutPlots() {
  engine::log::info("End");
  ShowOverlay(false);
  // These events are normally sent by PickUp and Sell, which this path skips.
  for (const char* event : {"FirstPickUpCarrot", "LastPickUpCarrot", "CarrotsSold"})
    AnalyticsManager::SendAnalytic(event);
  FreezeDrops(false);
  EnableBins(true);
  LessonWorld::EnableUpgradables();
  RecordDone();
  StartNext(nextBlock.get());
}

engine::Routine TutorialWateringBlock2::Run() {
  using State = GameManager::gamestate;
  // Frozen before the first wait, so the drops cannot be collected during the half second that
  // follows.
  FreezeDrops(true);
  co_await engine::wait::seconds(0.5f);
  if (LessonWorld::Plots(CropControl::states::crop).empty()) {
    EndWithoutPlots();
    co_return;
  }
  co_await ChooseCan();
  HideHand();
  GameManager::SetState(State::Play);
  EnableBins(false);
  // The list is built only now, after the can was chosen, because plots may have changed state
  // during that wait.
  targetCrops.clear();
  for (CropControl* plot : LessonWorld::Plots(CropControl::states::crop))
    targetCrops.emplace_back(plot);
  // Everything was watered before the can was in hand.
  if (targetCrops.empty()) {
    EndWithoutPlots();
    co_return;
  }
  Guide(&targetCrops.front()->gameObject());
  engine::log::info("Init Crops " + std::to_string(targetCrops.size()));
  co_await Water();
  co_await PickUp();
  co_await Sell();
}

engine::Routine TutorialWateringBlock2::ChooseCan() {
  co_await engine::wait::seconds(0.2f);
  // The Tutorial state is set only when the selector's first tool is the one in hand; otherwise
  // the state is left as it is.
  const ToolSelector* selector = ToolSelector::main.get();
  if (selector != nullptr && !selector->tools.empty() && CurrentTool() == selector->tools[0].get())
    GameManager::SetState(GameManager::gamestate::Tutorial);
  PointAtToolSelector(0.5f);
  if (TutorialCanvas* overlay = Overlay()) overlay->ResizeHand(200, 200);
  co_await ToolChoice(tool.get());
  AnalyticsManager::SendAnalytic("SelectedCan");
  HideHand();
  LessonWorld::FarmerIdle();
}

bool TutorialWateringBlock2::DropWatered() {
  // A destroyed plot is treated like a watered one. With plots A, B and C, watering A leaves B and
  // C, and the guide moves to B; once the list is empty the guide gets null.
  const auto watered = std::remove_if(targetCrops.begin(), targetCrops.end(), [](const auto& plot) {
    return !plot || plot->state != CropControl::states::crop;
  });
  if (watered == targetCrops.end()) return false;
  targetCrops.erase(watered, targetCrops.end());
  Guide(targetCrops.empty() ? nullptr : &targetCrops.front()->gameObject());
  return true;
}

engine::Routine TutorialWateringBlock2::Water() {
  const size_t initial = targetCrops.size();
  while (true) {
    // Read before DropWatered shrinks the list. Starting with 5 plots, the first drop finds 5 and
    // sends the event; later drops find fewer and do not.
    const bool untouched = targetCrops.size() == initial;
    if (DropWatered() && untouched) AnalyticsManager::SendAnalytic("FirstWateredSeed");
    // Checked before the wait, so the routine ends in the same frame in which the last plot is
    // dropped.
    if (targetCrops.empty()) break;
    co_await engine::wait::nextFrame();
  }
  AnalyticsManager::SendAnalytic("LastWateredSeed");
  Unguide();
}

engine::Routine TutorialWateringBlock2::PickUp() {
  using State = GameManager::gamestate;
  co_await engine::wait::seconds(0.2f);
  PointAtToolSelector(0.5f);
  if (TutorialCanvas* overlay = Overlay()) overlay->ResizeHand(200, 200);
  co_await ToolChoice(toolBasket.get());
  HideHand();
  AnalyticsManager::SendAnalytic("SelectedBasket");
  co_await engine::wait::seconds(0.5f);
  // Play has to be back before PickUpCarrots, since the player gathers the carrots in the field.
  GameManager::SetState(State::Play);
  co_await PickUpCarrots("FirstPickUpCarrot");
  AnalyticsManager::SendAnalytic("LastPickUpCarrot");
  // Opens this one bin, with its colliders, exchange and pile, while the others stay shut until
  // Sell ends. If the bin is not found, no guide is set and the lesson goes on.
  if (engine::GameObject* bin = engine::World::current()->find(kBin)) {
    LessonWorld::EnableColliders(*bin, true);
    if (ExchangeObj* exchange = bin->getComponent<ExchangeObj>()) {
      exchange->setEnabled(true);
      enablePile(exchange->pile.get(), true);
    }
    Guide(bin);
  }
}

bool TutorialWateringBlock2::CarriesCarrots() {
  const ObjectPileUp* pile = LessonWorld::FarmerPile();
  // No pile counts as carrying nothing, which lets Sell finish instead of waiting forever.
  if (pile == nullptr) return false;
  for (const engine::Transform* child : pile->transform().children()) {
    const auto* drop = child->gameObject().getComponent<DropItemControl>();
    // Only carrots count, so other items in the farmer's pile do not delay the end of the lesson.
    if (drop != nullptr && drop->id == LessonWorld::kCarrotDropId) return true;
  }
  return false;
}

engine::Routine TutorialWateringBlock2::Sell() {
  // Waits a tenth of a second before the first look at the pile, then checks at that pace until no
  // carrot is left.
  do {
    co_await engine::wait::seconds(0.1f);
  } while (CarriesCarrots());
  Unguide();
  AnalyticsManager::SendAnalytic("CarrotsSold");
  StartNext(nextBlock.get());
  RecordDone();
  FreezeDrops(false);
  EnableBins(true);
  if (engine::GameObject* bin = engine::World::current()->find(kBin)) {
    // The pile is looked up among the bin's children here, switched-off ones included, and not
    // through the exchange's own reference.
    if (auto* binPile = bin->getComponentInChildren<ObjectPileUp>(true)) binPile->setEnabled(true);
  }
  LessonWorld::EnableUpgradables();
}

ENGINE_REGISTER_COMPONENT(TutorialWateringBlock2, "TutorialWateringBlock2") {}

}  // namespace pondaro
