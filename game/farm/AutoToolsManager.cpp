/*
 * Picks the farmer's tool from whatever lies nearest when a press begins, and gives the hand back
 * when the press ends. InputDown and InputUp hang on the event hub from start; Nearest finds an
 * object, Choice turns it into a slot, and Select sets that slot's tool on the ToolSelector.
 * UpDownEvent mode chooses once per press, while Update mode keeps looking each frame of a held
 * press until a tool is taken. touching_ ties a release to its press, and handPending_ leaves the
 * return to the hand to update while the farmer is still acting.
 */
#include "game/farm/AutoToolsManager.h"

#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/BreakableControl.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ObjectPileUp.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

engine::Ref<AutoToolsManager> AutoToolsManager::main;

namespace {

// Walks up the parents, so it is true for root itself and at any depth below it; a null t gives
// false.
bool within(const engine::Transform* t, const engine::Transform* root) {
  for (; t != nullptr; t = t->parent()) {
    if (t == root) return true;
  }
  return false;
}

// A plowed plot asks for seeds only while the selector still has some. States without a slot give
// kNoChange, which lets Choice go on to look for a breakable on the same object.
int cropChoice(const CropControl& plot) {
  switch (plot.state) {
    case CropControl::states::plow: {
      const SeedSelector* seeds = SeedSelector::main.get();
      return seeds != nullptr && seeds->seedAmount > 0 ? AutoToolsManager::kSeeds
                                                       : AutoToolsManager::kNoChange;
    }
    case CropControl::states::crop:
      return AutoToolsManager::kWater;
    case CropControl::states::grass:
      return AutoToolsManager::kCut;
    default:
      return AutoToolsManager::kNoChange;
  }
}

}  // namespace

void AutoToolsManager::awake() {
  // The first instance to wake keeps the role. A later one returns early from start and never
  // subscribes, so one press is not handled twice.
  if (!main) main = this;
}

void AutoToolsManager::onDestroy() {
  // Only the registered instance clears the reference; destroying a spare one must not unhook the
  // one in use.
  if (main.get() == this) main.reset();
}

void AutoToolsManager::start() {
  if (main.get() != this) return;
  player = GameManager::farmer.get();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onInputDown.add(this, &AutoToolsManager::InputDown);
    hub->onInputUp.add(this, &AutoToolsManager::InputUp);
  }
}

engine::GameObject* AutoToolsManager::Nearest() const {
  const PlayerControl* farmer = player.get();
  if (farmer == nullptr) return nullptr;
  const engine::Vec3 at = farmer->transform().position();
  const engine::Vec2 centre{at.x, at.y};
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::Shape* shape :
       engine::PhysicsWorld::of(farmer->world()).overlapCircle(centre, radius)) {
    engine::GameObject& go = shape->gameObject();
    // The farmer's own shapes lie almost at distance zero and would tend to win over everything
    // else.
    if (within(&go.transform(), &farmer->transform())) continue;
    const engine::Vec3 p = go.transform().position();
    const float dx = p.x - at.x;
    const float dy = p.y - at.y;
    // Squared distance ranks the same as true distance and saves the root: an offset of (1, 1)
    // gives 2 and beats (0, 1.5) with 2.25. On a tie the first one found stays.
    const float d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = &go;
    }
  }
  return best;
}

// The order is a priority: a drop comes before a plot, and a plot before a breakable. Only
// breakables with id 0 or 1 ask for the cutting slot.
int AutoToolsManager::Choice(const engine::GameObject* obj) {
  if (obj == nullptr) return kNoChange;
  if (obj->getComponent<DropItemControl>() != nullptr) return kPickup;
  if (const auto* plot = obj->getComponent<CropControl>()) {
    const int slot = cropChoice(*plot);
    if (slot != kNoChange) return slot;
  }
  if (const auto* breakable = obj->getComponent<BreakableControl>()) {
    if (breakable->id == 0 || breakable->id == 1) return kCut;
  }
  return kNoChange;
}

bool AutoToolsManager::Carrying() const {
  const PlayerControl* farmer = player.get();
  const ObjectPileUp* pile = farmer ? farmer->pile.get() : nullptr;
  return pile != nullptr && pile->transform().childCount() > 0;
}

bool AutoToolsManager::Select(int slot) {
  ToolSelector* selector = ToolSelector::main.get();
  // kNoChange is -1 and is refused here, before the cast to an unsigned index, so callers can pass
  // the result of Choice straight in.
  if (selector == nullptr || slot < 0 || static_cast<size_t>(slot) >= selector->tools.size())
    return false;
  ToolClass* tool = selector->tools[static_cast<size_t>(slot)].get();
  if (tool == nullptr) return false;
  // While the pile has children even the hand is refused, so releasing a press does not make the
  // farmer drop what is carried.
  if (Carrying() && slot != kPickup) return false;
  selector->SetTool(tool);
  return true;
}

bool AutoToolsManager::FarmerActing() const {
  const PlayerControl* farmer = player.get();
  return farmer != nullptr && farmer->state == FarmerControl::states::Stop;
}

bool AutoToolsManager::LessonRunning() {
  const TutorialManager* tutorial = TutorialManager::main.get();
  return tutorial != nullptr && !tutorial->TutorialFinished();
}

void AutoToolsManager::InputDown() {
  // A new press cancels a hand still waiting from the last release; otherwise update could replace
  // the tool chosen by this press.
  handPending_ = false;
  // The lessons teach the tool buttons and wait for the tool they point at.
  touching_ = !LessonRunning();
  if (!touching_) return;
  switch (autotoolsType) {
    case Autotools::UpDownEvent:
      Select(Choice(Nearest()));
      break;
    case Autotools::Update:
      isHolding = true;
      break;
    case Autotools::Disabled:
      break;
  }
}

void AutoToolsManager::update() {
  // Stands before the mode check because UpDownEvent mode defers the hand too.
  if (handPending_ && !FarmerActing()) {
    handPending_ = false;
    Select(kHand);
  }
  // A non-null currentTool locks the choice for the rest of the press, until InputUp clears it.
  if (autotoolsType != Autotools::Update || !isHolding || currentTool != nullptr) return;
  const int slot = Choice(Nearest());
  if (slot == kNoChange) {
    Select(kHand);
    currentTool = nullptr;
    return;
  }
  // Recorded only when Select succeeds, so a refused slot is tried again on the next frame.
  if (Select(slot)) currentTool = ToolSelector::currentTool;
}

void AutoToolsManager::InputUp() {
  // A press on a button is no touch of the farm: its release leaves the tool to the button.
  if (autotoolsType == Autotools::Disabled || !touching_) return;
  touching_ = false;
  if (autotoolsType == Autotools::Update) {
    currentTool = nullptr;
    isHolding = false;
  }
  // A tap is acted on after the finger lifts: the hand waits until the farmer has used the tool
  // chosen for it.
  if (FarmerActing()) {
    handPending_ = true;
    return;
  }
  Select(kHand);
}

ENGINE_REGISTER_COMPONENT(AutoToolsManager, "AutoToolsManager") {
  b.op("InputDown", &AutoToolsManager::InputDown);
  b.op("InputUp", &AutoToolsManager::InputUp);
}

}  // namespace pondaro
