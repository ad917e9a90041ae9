/*
 * Runs a farm plot as a state machine: grass is cut to plow, planting makes it crop, water makes
 * it damp or harvest, and yielding returns it to plow. Tool hits arrive through CollisionCheck or
 * onTriggerEnter and go to ChangeState, where ApplyTool picks the action from the tool's kind and
 * the state. cropId and growth choose the sprite, while SetVisualDisplays derives the visible
 * layers from the state and so has to run after it changes. Loaded records pass through
 * ApplyRecord and then SetUp.
 */
#include "game/farm/CropControl.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Definition.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/CropClass.h"
#include "game/core/EventManager.h"
#include "game/core/ToolClass.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FarmEffects.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/RecordCheck.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

namespace {

void show(const engine::Ref<engine::GameObject>& layer, bool on) {
  if (engine::GameObject* go = layer.get()) go->setActive(on);
}

int hundredths(float v) { return RecordCheck::toHundredths(v); }

// A missing tutorial manager counts as not finished, which sends WaterCrop down its full-growth
// branch.
bool tutorialFinished() {
  const TutorialManager* tutorial = TutorialManager::main.get();
  return tutorial != nullptr && tutorial->tutorialFinished;
}

// The first crop whose seed is `seed`, or null.
const CropClass* cropOfSeed(const ItemObj* seed) {
  if (seed == nullptr) return nullptr;
  for (const auto& crop : CropClass::cropTypes) {
    // Compared by pointer, so the seed must be the very ItemObj that the crop definition refers
    // to, not an equal one.
    if (crop && crop->seedItem.get() == seed) return crop.get();
  }
  return nullptr;
}

// With four definitions loaded, ids 1 to 3 pass and 4 does not; 0 passes only if it is kNoCrop.
bool validCrop(int id) {
  return id == CropControl::kNoCrop ||
         (id > 0 && static_cast<size_t>(id) < CropClass::cropTypes.size());
}

}  // namespace

// The list is shared by all plots and is filled here so that SetUp, called from start, can look
// sprites up. Crop indexes it by cropId, and planting stores a definition's id there, so each id
// must equal the definition's position in the list.
void CropControl::awake() { CropClass::cropTypes = engine::loadAll<CropClass>("Crops/"); }

void CropControl::start() {
  for (const auto& sprite : sortSprite) {
    if (engine::SpriteRenderer* s = sprite.get()) {
      // Lower on the screen means a higher order and so drawn in front: y 1.5 gives -150 and y -2
      // gives 200.
      s->setOrder(engine::mathf::roundToInt(-100 * s->transform().position().y));
      if (engine::random().range(0, 2) == 1) s->setFlipX(!s->flipX());
    }
  }
  SetUp();
}

// Null for an id outside the list, and an entry itself can be empty, so callers test the result
// before using it.
CropClass* CropControl::Crop() const {
  if (cropId < 0 || static_cast<size_t>(cropId) >= CropClass::cropTypes.size()) return nullptr;
  return CropClass::cropTypes[static_cast<size_t>(cropId)].get();
}

int CropControl::Stages() const { return StagesOf(cropId); }

int CropControl::StagesOf(int id) {
  if (id < 0 || static_cast<size_t>(id) >= CropClass::cropTypes.size()) return 0;
  const CropClass* definition = CropClass::cropTypes[static_cast<size_t>(id)].get();
  return definition ? static_cast<int>(definition->cropSprites.size()) : 0;
}

bool CropControl::Planted() const {
  return state == states::crop || state == states::damp || state == states::harvest;
}

void CropControl::Trigger(const std::string& name) {
  if (engine::Animator* a = anim.get()) a->setTrigger(name);
}

void CropControl::SetUp() {
  // The state decides here: dirt and grass overwrite whatever crop id was loaded with them.
  if (state == states::dirt) cropId = kNoCrop;
  if (state == states::grass) cropId = kGrassCrop;
  // An undecided plot becomes grass on a roll of 2 and plow otherwise, so non does not outlast
  // SetUp.
  if (state == states::non) {
    const bool overgrown = engine::random().range(0, 3) == 2;
    state = overgrown ? states::grass : states::plow;
    if (overgrown) cropId = kGrassCrop;
  }
  SetCropSprite();
  SetVisualDisplays();
}

void CropControl::SetCropSprite() {
  engine::SpriteRenderer* shown = cropSprite.get();
  if (shown == nullptr) return;
  const CropClass* definition = Crop();
  if (definition == nullptr || definition->cropSprites.empty()) {
    shown->setSprite(engine::AssetRef<engine::Sprite>());
    return;
  }
  const int last = static_cast<int>(definition->cropSprites.size()) - 1;
  // Growth may lie outside the sprites for a moment, so it is clamped: with four sprites a growth
  // of 5 shows index 3 and -1 shows index 0.
  shown->setSprite(definition->cropSprites[static_cast<size_t>(std::clamp(growth, 0, last))]);
}

void CropControl::SetVisualDisplays() {
  show(grass, state == states::grass);
  show(dirt, state != states::non);
  show(crop, Planted());
  show(damp, state == states::damp);
}

// The tool wears only when ApplyTool did something and the tool is the one in hand. The layers are
// refreshed in either case, since the single actions do not all do it themselves.
bool CropControl::ChangeState(ToolClass* tool) {
  if (tool == nullptr || tool->strength <= 0) return false;
  toolBool = false;
  if (ApplyTool(tool)) {
    toolBool = true;
    if (tool == ToolSelector::currentTool) {
      tool->Decay(-1);
      if (ToolSelector* selector = ToolSelector::main.get()) selector->ToolStrength();
    }
  }
  SetVisualDisplays();
  return toolBool;
}

// The first matching branch wins. The hand stands in for cutting on grass, plowing on dirt and
// planting on plow. A plow on grass only makes a sound but still returns true, so it costs the
// tool a use.
bool CropControl::ApplyTool(ToolClass* tool) {
  using tools = ToolClass::tools;
  const tools kind = tool->toolType;
  const bool seeded = SeedSelector::CheckSeed();
  if ((kind == tools::hand || kind == tools::cut) && state == states::grass) {
    CheckGrass();
  } else if ((kind == tools::hand || kind == tools::plow) && state == states::dirt) {
    Plow();
  } else if ((kind == tools::hand || kind == tools::plant) && state == states::plow && seeded) {
    PlantCrop();
  } else if (kind == tools::plow && state == states::grass) {
    FarmEffects::Sound("Grass");
  } else if (kind == tools::cut && (state == states::crop || state == states::harvest)) {
    HarmCrop();
  } else if (kind == tools::water && state == states::crop) {
    WaterCrop();
  } else if (kind == tools::plow && state == states::harvest) {
    YieldCrop();
  } else if (kind == tools::poop && state == states::damp) {
    Fertilize(1);
  } else {
    // Also the hand on a dry crop: no change, and the use does not count.
    return false;
  }
  return true;
}

void CropControl::SpawnDrop(ItemObj* item) {
  if (item == nullptr) return;
  DropItemControl::SpawnDrop(item, DropItemControl::kDropTemplate, transform().parent(),
                             transform().position());
}

void CropControl::CheckGrass() {
  Trigger("Hurt");
  FarmEffects::Sound("Grass");
  state = states::plow;
  // A roll of 3 gives nothing, while 6 or more drops the item with id 1.
  if (engine::random().range(0, 100) >= 6) SpawnDrop(InventoryManager::ReturnItemID(1));
  show(grass, false);
  FarmEffects::Particle("GrassPuff", transform().position());
}

void CropControl::Plow() {
  state = states::plow;
  FarmEffects::Sound("Swosh");
  FarmEffects::Particle("DirtPuff", transform().position());
}

void CropControl::PlantCrop() {
  SeedSelector* selector = SeedSelector::main.get();
  // Read once, so that the crop lookup and the seed count below work on the same seed.
  ItemObj* seed = selector ? selector->currentSeed : nullptr;
  growth = 0;
  state = states::crop;
  Trigger("Hurt");
  FarmEffects::Sound("Swosh");
  // A seed that no definition lists leaves cropId as it was.
  if (const CropClass* planted = cropOfSeed(seed)) cropId = planted->id;
  if (selector != nullptr) selector->SeedUpdate(seed, -1);
  SetCropSprite();
  FarmEffects::Particle("GrassPuff", transform().position());
  SetVisualDisplays();
}

// Plants a seed given by the caller: the selector's stock is not touched, and toolBool is set here
// because ChangeState is not involved.
void CropControl::PlantCrop(ItemObj* seed) {
  toolBool = true;
  growth = 0;
  state = states::crop;
  Trigger("Hurt");
  FarmEffects::Sound("Swosh");
  if (const CropClass* planted = cropOfSeed(seed)) cropId = planted->id;
  SetCropSprite();
  if (engine::GameObject* plant = crop.get()) plant->setActive(true);
  FarmEffects::Particle("GrassPuff", transform().position());
}

// With four stages and the tutorial finished, growth 1 and a roll of 2 make 3, the last stage, so
// the plot is ready to harvest; a roll of 1 makes 2 and leaves it damp. Before that, growth 0
// jumps to 5, which is past 4, and the crop is yielded at once.
void CropControl::WaterCrop() {
  const int n = Stages();
  if (tutorialFinished()) {
    growth += n > 0 ? engine::random().range(0, n) : 0;
  } else {
    growth += n + 1;
  }
  FarmEffects::Sound("WaterCan");
  FarmEffects::Particle("Droplets", transform().position());
  SetCropSprite();
  // Set before the yield test because YieldCrop replaces the state with plow; the other way round
  // the plot would be left damp or ready with its crop gone.
  state = growth >= n - 1 ? states::harvest : states::damp;
  if (growth > n) YieldCrop();
  SetVisualDisplays();
}

void CropControl::HarmCrop() {
  growth -= 1;
  // Growth 2 falls to 1 and the plant survives; growth 1 falls to 0 and the plot is plowed soil
  // again.
  if (growth < 1) state = states::plow;
  SetCropSprite();
  Trigger("Hurt");
  FarmEffects::Sound("Hurt");
  FarmEffects::Particle(growth < 1 ? "DirtPuff" : "non", transform().position());
}

void CropControl::YieldCrop() {
  state = states::plow;
  FarmEffects::Sound("Bounce");
  // The drop must come before cropId is cleared, since Crop finds the definition through it.
  if (const CropClass* definition = Crop()) SpawnDrop(definition->seedItem.get());
  FarmEffects::Particle("PullPop", transform().position());
  cropId = kNoCrop;
  growth = 0;
  SetCropSprite();
}

void CropControl::Fertilize(int /*value*/) {
  FarmEffects::Sound("Ploop");
  FarmEffects::Sound("Fart");
  FarmEffects::Particle("Fart", transform().position());
  // Fertilizing ends in a full harvest whatever the growth, and the amount passed in plays no
  // part.
  YieldCrop();
}

void CropControl::YieldSeed() {
  state = states::dirt;
  Trigger("Hurt");
  FarmEffects::Sound("Grass");
  FarmEffects::Particle("GrassPuff", transform().position());
  // A roll below 36 costs a growth step and gives no seed. Otherwise one seed goes straight to the
  // inventory through the event hub, not onto the ground as a drop.
  if (engine::random().range(0, 100) < 36) {
    HarmCrop();
    return;
  }
  const CropClass* definition = Crop();
  EventManager* hub = EventManager::main.get();
  if (definition && definition->seedItem && hub)
    hub->onAddToInventory.raise(definition->seedItem.get(), 1);
}

void CropControl::CollisionCheck(engine::GameObject* obj, const std::string& /*type*/) {
  if (obj != nullptr && obj->compareTag("Farmer")) ChangeState(ToolSelector::currentTool);
}

void CropControl::onTriggerEnter(const engine::Contact& contact) {
  Trigger("Shake");
  // What touched the plot does not matter here: with four stages a growth of 3 is enough. A tool
  // that made the contact then acts on the plowed plot this leaves behind.
  if (growth >= Stages() - 1 && (state == states::crop || state == states::harvest)) YieldCrop();
  if (contact.otherObject != nullptr && contact.otherObject->compareTag("Tool")) {
    ChangeState(ToolSelector::currentTool);
  }
}

// Gives the id of the seed, not of the crop, and only while the state is crop; otherwise -1.
int CropControl::ReturnId() {
  if (state != states::crop) return -1;
  const CropClass* definition = Crop();
  const ItemObj* seed = definition ? definition->seedItem.get() : nullptr;
  return seed ? seed->id : -1;
}

void CropControl::ItemAction() {
  // Plow sets its state without asking, so this guard is what keeps damp and ripe plots from being
  // cleared.
  if (state != states::crop && state != states::grass) return;
  growth = 0;
  Plow();
  SetVisualDisplays();
}

StoreDataClass CropControl::ReturnData() {
  const engine::Vec3 p = transform().position();
  StoreDataClass data;
  data.s = {"Crop"};
  // ApplyRecord reads these six by position, so both must change together. The state is stored as
  // its number, which means reordering the enum would change the meaning of old saves. Positions
  // are in hundredths: 2.5 becomes 250.
  data.i = {prefabId, static_cast<int>(state), cropId, growth, hundredths(p.x), hundredths(p.y)};
  return data;
}

void CropControl::SetData(const StoreDataClass& storeData) {
  if (!ApplyRecord(storeData)) {
    // Out of its domain: a plowed empty plot where the template put it.
    state = states::plow;
    cropId = kNoCrop;
    growth = 0;
  }
  // Runs for good and refused records alike, to settle the crop id and refresh the sprite and
  // layers.
  SetUp();
}

// Nothing is assigned until every check has passed, so a refused record leaves the plot's fields
// as they were.
bool CropControl::ApplyRecord(const StoreDataClass& storeData) {
  const std::vector<int32_t>& i = storeData.i;
  RecordCheck check("plot");
  if (!check.require("record", i.size() == 6,
                     "has " + std::to_string(i.size()) + " integers where 6 are needed")) {
    return false;
  }
  const auto lastCrop = static_cast<int64_t>(CropClass::cropTypes.size()) - 1;
  if (!check.range("state", i[1], 0, static_cast<int>(states::harvest))
           .range("crop", i[2], kNoCrop, std::max<int64_t>(kNoCrop, lastCrop))
           .position("x", i[4])
           .position("y", i[5])) {
    return false;
  }
  const auto loadedState = static_cast<states>(i[1]);
  int loadedCrop = i[2];
  const bool planted =
      loadedState == states::crop || loadedState == states::damp || loadedState == states::harvest;
  // Saves from before the empty definition meant wheat by index 0.
  if (planted && loadedCrop == kNoCrop) loadedCrop = kWheatCrop;
  // The id is already known to be bad; running it through range marks the check as failed, which
  // the test below relies on.
  if (planted && !validCrop(loadedCrop)) check.range("crop", loadedCrop, 1, lastCrop);
  // A planted crop grows up to its last stage; a watered one past it is harvested at once.
  if (planted && check) check.range("growth", i[3], 0, StagesOf(loadedCrop));
  if (!check) return false;
  prefabId = i[0];
  state = loadedState;
  cropId = loadedCrop;
  growth = i[3];
  transform().setPosition(
      {RecordCheck::fromHundredths(i[4]), RecordCheck::fromHundredths(i[5]), 0});
  return true;
}

void CropControl::callUpdate() {
  // A roll of 80 lets grass take an empty plot, while 75 leaves it plowed.
  if (state == states::plow && engine::random().range(0, 100) > 75) state = states::grass;
  // A watered plot dries back to crop, so it can be watered again for its next growth.
  if (state == states::damp) state = states::crop;
  SetVisualDisplays();
}

ENGINE_REGISTER_COMPONENT(CropControl, "CropControl") {
  b.op("CheckGrass", &CropControl::CheckGrass);
  b.op("Plow", &CropControl::Plow);
  b.op("WaterCrop", &CropControl::WaterCrop);
  b.op("HarmCrop", &CropControl::HarmCrop);
  b.op("YieldCrop", &CropControl::YieldCrop);
  b.op("YieldSeed", &CropControl::YieldSeed);
}

}  // namespace pondaro
