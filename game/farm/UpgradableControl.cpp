/*
 * Moves a building through the stages in `configs`, with currentconfig as the index that buying,
 * drawing, saving and the authoring operations share. A farmer's collision leads either straight
 * to Upgrade or to OfferUpgrade, which opens the popup and records the building in
 * GameManager::upgrade. A purchase raises the level, takes the coins, tells the hub and listeners,
 * rearranges the parts and then saves the farm. Loading ends on the same drawing path: SetData
 * checks a record, takes its fields, then calls ApplyConfig and ShowSign.
 */
#include "game/farm/UpgradableControl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/core/CameraControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ToolClass.h"
#include "game/farm/CoinPurse.h"
#include "game/farm/FarmEffects.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/MenuManager.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

namespace {

// Keeps the drawn size of `rend` while it takes `sprite`.
void swapSprite(engine::SpriteRenderer& rend, const engine::AssetRef<engine::Sprite>& sprite) {
  // The old sprite is read before setSprite replaces it, because the new scale is the old one
  // times old size over new size. A sprite 2 wide at scale 1 that gives way to one 4 wide gets
  // scale 0.5 and is still drawn 2 wide. With either sprite missing, or a new size of zero that
  // would divide by zero, the scale stays as it is.
  const engine::Sprite* before = rend.sprite().get();
  const engine::Sprite* after = sprite.get();
  if (before != nullptr && after != nullptr && after->size().x > 0 && after->size().y > 0) {
    engine::Transform& t = rend.transform();
    const engine::Vec3 s = t.localScale();
    t.setLocalScale(
        {s.x * before->size().x / after->size().x, s.y * before->size().y / after->size().y, s.z});
  }
  rend.setSprite(sprite);
}

}  // namespace

// A field added to the class must be added to this list too, or copies silently get its default.
UpgradableControl::UpgradableControl(const UpgradableControl& other)
    : DecoClass(other),
      currentconfig(other.currentconfig),
      display(other.display),
      addObj(other.addObj),
      configs(other.configs),
      repairWait(other.repairWait) {}

void UpgradableControl::FirstActive() {
  DecoClass::FirstActive();
  ShowSign();
  const TutorialManager* tutorial = TutorialManager::main.get();
  // While the tutorial is absent or unfinished the component is disabled, and CollisionCheck then
  // ignores its events. The flag is read once here, not watched.
  setEnabled(tutorial != nullptr && tutorial->tutorialFinished);
}

bool UpgradableControl::HasNextLevel() const {
  // With three stages, level 1 gives 2 < 3 and can rise, while level 2 gives 3 < 3 and is the top.
  // Level -1 wraps to 0 after the addition, so the first stage counts as its next level; with no
  // stages the answer is false.
  return static_cast<size_t>(currentconfig) + 1 < configs.size();
}

int UpgradableControl::NextCost() const {
  return HasNextLevel() ? configs[static_cast<size_t>(currentconfig) + 1].cost : 0;
}

void UpgradableControl::ShowSign() {
  if (engine::GameObject* sign = display.get()) sign->setActive(HasNextLevel());
}

void UpgradableControl::Upgrade() {
  if (!HasNextLevel()) return;
  // Read before the level rises, since NextCost would afterwards give the price of the stage after
  // the one being bought.
  const int cost = NextCost();
  if (CoinPurse::Coins() < cost) {
    FarmEffects::Sound("Tap_Wrong");
    return;
  }
  // From here on the burst, the listeners, ApplyConfig and ShowSign all work with the new level.
  ++currentconfig;
  engine::prefs().setInt(kKeyPrefix + gameObject().name(), currentconfig);
  FarmEffects::Sound("Coins");
  CoinPurse::Change(-cost);
  Celebrate();
  if (EventManager* hub = EventManager::main.get()) {
    hub->LevelUp(1);
    hub->Updatetxt();
    hub->Upgrade();
  }
  FarmEffects::Burst("HeartLevel", transform().position(), currentconfig);
  // Listeners run when the level and the coins have changed but the parts still stand in the old
  // arrangement.
  OnUpgrade.raise();
  ApplyConfig();
  ShowSign();
  // The new level must survive a kill as the coins do.
  if (FarmManager* farm = FarmManager::main.get()) farm->SaveFarm();
}

void UpgradableControl::Celebrate() {
  FarmEffects::PlayInPlace("CoinSplash");
  FarmEffects::Particle("BigPuff", transform().position());
}

void UpgradableControl::ApplyConfig() {
  // The signed test comes before the cast, and an index outside the stages leaves the parts
  // untouched.
  if (configs.empty() || currentconfig < 0 || static_cast<size_t>(currentconfig) >= configs.size())
    return;
  for (const ObjConfig& part : configs[static_cast<size_t>(currentconfig)].config) {
    engine::GameObject* go = part.obj.get();
    if (go == nullptr) continue;
    go->transform().setLocalPosition({part.pos.x, part.pos.y, 0});
    go->setActive(part.enable);
    // A part recorded without a sprite keeps the one it shows. Otherwise swapSprite adjusts the
    // scale, so stages with sprites of different sizes are drawn equally large.
    if (auto* rend = go->getComponent<engine::SpriteRenderer>(); rend && !part.sprite.empty())
      swapSprite(*rend, part.sprite);
  }
}

// Steps through the stages without coins or saving and wraps at both ends: with three stages, 2
// plus 1 gives 3 and becomes 0, and 0 minus 1 becomes 2. A longer step that overshoots also lands
// on the opposite end, not on a remainder.
void UpgradableControl::PrevNext(int step) {
  if (configs.empty()) return;
  const int last = static_cast<int>(configs.size()) - 1;
  currentconfig += step;
  if (currentconfig < 0) currentconfig = last;
  if (currentconfig > last) currentconfig = 0;
  ApplyConfig();
  Celebrate();
}

// Rebuilds the stage's part list from the direct children as they stand now; deeper descendants
// are not recorded, and parts listed earlier that are no longer children drop out.
void UpgradableControl::RecordLevel(ConfigList& level) const {
  level.config.clear();
  for (engine::Transform* child : transform().children()) {
    ObjConfig part;
    part.obj = &child->gameObject();
    part.pos = {child->localPosition().x, child->localPosition().y};
    part.enable = child->gameObject().activeSelf();
    if (auto* rend = child->gameObject().getComponent<engine::SpriteRenderer>()) {
      part.sprite = rend->sprite();
      part.sColor = rend->color();
    }
    level.config.push_back(part);
  }
}

void UpgradableControl::SaveConfig() {
  if (configs.empty()) configs.emplace_back();
  if (currentconfig < 0 || static_cast<size_t>(currentconfig) >= configs.size()) return;
  RecordLevel(configs[static_cast<size_t>(currentconfig)]);
}

// Unlike SaveConfig, this keeps the stage's list of parts and refreshes only the position, active
// flag and sprite of those already in it, so newly added children are not picked up.
void UpgradableControl::UpdateConfig() {
  if (currentconfig < 0 || static_cast<size_t>(currentconfig) >= configs.size()) return;
  for (ObjConfig& part : configs[static_cast<size_t>(currentconfig)].config) {
    engine::GameObject* go = part.obj.get();
    if (go == nullptr) continue;
    part.pos = {go->transform().localPosition().x, go->transform().localPosition().y};
    part.enable = go->activeSelf();
    if (auto* rend = go->getComponent<engine::SpriteRenderer>()) part.sprite = rend->sprite();
  }
}

void UpgradableControl::AddConfig() {
  // The new stage starts as a copy of the last, so its other values, such as the cost, carry over;
  // SaveConfig then replaces its part list with the current children.
  configs.push_back(configs.empty() ? ConfigList{} : configs.back());
  currentconfig = static_cast<int>(configs.size()) - 1;
  SaveConfig();
}

// Appends the object to every stage in its present state. The sprite stays empty, so ApplyConfig
// leaves the object's own sprite alone. A second call with the same object lists it twice.
void UpgradableControl::AddObject() {
  engine::GameObject* go = addObj.get();
  if (go == nullptr) return;
  for (ConfigList& level : configs) {
    ObjConfig part;
    part.obj = go;
    part.pos = {go->transform().localPosition().x, go->transform().localPosition().y};
    part.enable = go->activeSelf();
    level.config.push_back(part);
  }
}

void UpgradableControl::CleanConfig() {
  for (ConfigList& level : configs) (void)level;
}

void UpgradableControl::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  if (!isActiveAndEnabled() || obj == nullptr || !obj->compareTag("Farmer")) return;
  if (type == "Upgrade") {
    Upgrade();
  } else if (type == "ActionSelect") {
    // A broken building cannot be moved.
    if (currentconfig > 0) Selected(obj);
  } else if (type == "TrigEnterUpgrade") {
    OfferUpgrade();
  }
}

void UpgradableControl::OfferUpgrade() {
  const ToolClass* tool = ToolSelector::currentTool;
  if (!HasNextLevel() || tool == nullptr || tool->toolType != ToolClass::tools::build) return;
  if (CameraControl* camera = CameraControl::main.get()) camera->SetTarget(&gameObject());
  MenuManager::MenuCall(kPopup, "Enter");
  GameManager::upgrade = this;
  // The refresh comes last, when GameManager::upgrade already points to this building.
  if (EventManager* hub = EventManager::main.get()) hub->Updatetxt();
}

engine::Transform* UpgradableControl::GetTransform() {
  return HasNextLevel() ? nullptr : &transform();
}

StoreDataClass UpgradableControl::ReturnData() {
  SaveName();
  const engine::Vec3 at = transform().position();
  // SetData reads these by index, so a change of order or number must be made in both places.
  data.i = {flip ? 1 : 0, Hundredths(at.x), Hundredths(at.y), currentconfig, repairWait, value};
  data.f.clear();
  return data;
}

void UpgradableControl::SetData(const StoreDataClass& storeData) {
  RecordCheck check = CheckRecord(storeData, 6);
  // Without stages the level is -1 or 0; with them, one of the stages.
  const auto lastConfig = static_cast<int64_t>(configs.size()) - 1;
  // Testing `check` first keeps the indexes from being read once CheckRecord has failed the
  // record. With three stages the level must lie between min(2, 0) = 0 and max(2, 0) = 2. One bad
  // value rejects the whole record, so no field is taken from it.
  if (check && check.flag("flip", storeData.i[0])
                   .range("level", storeData.i[3], std::min<int64_t>(lastConfig, 0),
                          std::max<int64_t>(lastConfig, 0))
                   .count("value", storeData.i[5])) {
    RestoreName(storeData);
    flip = storeData.i[0] == 1;
    RestorePosition(storeData.i[1], storeData.i[2]);
    ApplyFlip();
    currentconfig = storeData.i[3];
    repairWait = storeData.i[4];
    value = storeData.i[5];
  }
  // These steps run for a rejected record as well, so the building is still drawn at the level it
  // already had.
  Sort();
  ApplyConfig();
  ShowSign();
}

ENGINE_REGISTER_COMPONENT(UpgradableControl, "UpgradableControl") {
  b.op("Upgrade", &UpgradableControl::Upgrade);
  b.op("ApplyConfig", &UpgradableControl::ApplyConfig);
  b.op("SaveConfig", &UpgradableControl::SaveConfig);
  b.op("UpdateConfig", &UpgradableControl::UpdateConfig);
  b.op("AddConfig", &UpgradableControl::AddConfig);
  b.op("AddObject", &UpgradableControl::AddObject);
  b.op("CleanConfig", &UpgradableControl::CleanConfig);
}

}  // namespace pondaro
