/*
 * Runs an animal as a small state machine. CheckState chooses between Idle and Walk, update acts
 * on the state each frame, and reaching the target or a delayed check leads back to CheckState.
 * Food arrives through onTriggerEnter and CollisionCheck at ItemGet, which enters Eat and
 * schedules GiveItem; that pays the rewards, spawns the drop and resumes CheckState. Growth adds
 * up the food eaten since the last callUpdate, which empties it. Non, set on selection or off
 * screen, suspends the cycle.
 */
#include "game/farm/MobObj.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FarmEffects.h"
#include "game/farm/HintHandController.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/RecordCheck.h"
#include "game/persistence/UserManager.h"

namespace pondaro {

namespace {

int truncated(float v) { return engine::mathf::toIntSaturated(std::trunc(v)); }

IItem* ItemOf(engine::GameObject* obj) {
  if (obj == nullptr) return nullptr;
  for (const auto& c : obj->components()) {
    if (auto* item = dynamic_cast<IItem*>(c.get()); item && !c->isDestroyed()) return item;
  }
  return nullptr;
}

// A part descriptor's name: the text before its first ",".
std::string PartName(const std::string& descriptor) {
  return descriptor.substr(0, descriptor.find(','));
}

bool IsMainPart(const std::string& descriptor) { return descriptor.find('*') != std::string::npos; }

// Where the looping hearts sit above the animal's head.
constexpr engine::Vec3 kHeartsOffset{0, 0.75f, 0};
// Where the farmer's hint hand points at an animal.
constexpr engine::Vec3 kHintOffset{0.1f, -0.1f, 0};

}  // namespace

void MobObj::start() {
  state = mobStates::Idle;
  engine::GameObject& self = gameObject();
  // A spawned copy takes the prefab's name in place of its "(Clone)" one, and an animal without a
  // prefabName takes it from its object. Both come before SetUpConfigs and UnlockAnimal, which
  // build asset and item names from prefabName.
  if (self.name().find("(Clone)") != std::string::npos) self.setName(prefabName);
  if (prefabName.empty()) prefabName = self.name();
  visConfig = getComponent<MultiVisualConfig>();
  waitNow = waitTime;
  if (lifeNow >= maxLife) AttachLoopHearts();
  SetTarget();
  SetUpConfigs();
  ResetGetItem();
  ResetGiveItem();
  UnlockAnimal();
  ToggleDisplay(growthNow < maxGrowth);
  // Staggered, so that a herd does not move in step.
  ScheduleCheck(engine::random().range(0.0f, rndGrowth + 1));
}

void MobObj::ScheduleCheck(float delay) {
  // One pending check at a time: every meal calls CheckState, which would otherwise add a chain.
  cancelInvoke("CheckState");
  invoke("CheckState", delay);
}

// Uses just the x and y of a random point on the unit sphere, so the target lies anywhere from 0
// to targetDist away, not at a fixed distance.
void MobObj::SetTarget() {
  const engine::Vec3 p = transform().position();
  const engine::Vec3 u = engine::random().onUnitSphere();
  target = {p.x + targetDist * u.x, p.y + targetDist * u.y, p.z};
}

void MobObj::CheckState() {
  // A check still pending when the animal was suspended ends here and schedules no successor.
  if (state == mobStates::Non) return;
  SetTarget();
  const engine::Vec3 p = transform().position();
  const bool there = (target - p).sqrMagnitude() < 1e-10f;
  // waitNow falls only in Idle and is refilled as a walk starts, so with a positive waitTime the
  // check made on arrival finds it above 0 and gives a pause before the next walk.
  state = waitNow > 0 || there ? mobStates::Idle : mobStates::Walk;
  const PlayerControl* farmer = GameManager::farmer.get();
  if (farmer != nullptr && farmer->objTarget.get() == static_cast<ICollidable*>(this)) {
    state = mobStates::Idle;
  }
  if (state == mobStates::Idle) {
    ToggleDisplay(growthNow < maxGrowth);
    StopBody();
    ScheduleCheck(waitTime);
  } else {
    waitNow = waitTime;
  }
}

void MobObj::update() {
  if (engine::SortingGroup* group = sort.get()) {
    // Animals lower on the screen get a higher order: y = 2 gives -202 and y = -1 gives 101.
    group->order = engine::mathf::roundToInt(-101 * transform().position().y);
  }
  const float dt = engine::Time::deltaTime();
  switch (state) {
    case mobStates::Eat:
      StopBody();
      SetFlag("Walk", false);
      break;
    case mobStates::Walk:
      walkClock_ += dt;
      Walk();
      break;
    case mobStates::Idle:
      SetFlag("Walk", false);
      SlowBody();
      waitNow -= dt;
      break;
    default:
      break;
  }
}

// Advances in whole ticks and keeps the remainder in walkClock_, so the pace does not depend on
// the frame rate. A 1/30 s frame yields 2 steps, and at speed 0.02 the animal moves 0.04 units. A
// frame shorter than a tick may yield 0 steps and just add to the clock.
void MobObj::Walk() {
  SetFlag("Walk", true);
  // Whole 60 Hz steps that fell due; a small tolerance keeps exact 1/60 s frames at one step each.
  const int steps = static_cast<int>((walkClock_ + 1e-4f) / kWalkTick);
  walkClock_ = std::max(0.0f, walkClock_ - static_cast<float>(steps) * kWalkTick);
  const engine::Vec2 p = BodyPosition();
  const engine::Vec2 to = target.xy() - p;
  const float distance = to.magnitude();
  if (steps > 0 && distance > 0) {
    const float step = speed * static_cast<float>(steps);
    const engine::Vec2 next = p + to * std::min(1.0f, step / distance);
    MoveBodyTo(next);
    if ((target.xy() - next).magnitude() <= kArriveDistance) {
      // Close enough counts as arrived: moving the target to the reached point lets the test below
      // see no distance left.
      target = {next.x, next.y, target.z};
    }
  }
  Face();
  if ((target.xy() - BodyPosition()).sqrMagnitude() < 1e-10f) {
    walkClock_ = 0;
    CheckState();
  }
}

void MobObj::Face() {
  const float dx = target.x - BodyPosition().x;
  if (dx == 0) return;
  // The art faces left at scale +1.
  transform().setLocalScale({dx > 0 ? -1.0f : 1.0f, 1, 1});
}

engine::Vec2 MobObj::BodyPosition() const { return mover_.Position(rigi.get(), transform()); }

void MobObj::MoveBodyTo(engine::Vec2 p) { mover_.MoveTo(rigi.get(), transform(), p); }

void MobObj::StopBody() {
  if (engine::Body* body = rigi.get()) body->setVelocity(engine::Vec2::zero());
}

void MobObj::SlowBody() {
  if (engine::Body* body = rigi.get()) body->setVelocity(body->velocity() * 0.9f);
}

void MobObj::SetFlag(const std::string& flag, bool on) {
  if (engine::Animator* a = anim.get()) a->setBool(flag, on);
}

void MobObj::Trigger(const std::string& name) {
  if (engine::Animator* a = anim.get()) a->setTrigger(name);
}

void MobObj::ToggleDisplay(bool check) {
  displayShown_ = check;
  SetFlag("Display", check);
  if (engine::Animator* bubble = displayAnim.get()) bubble->setBool("Display", check);
}

// Takes food only when idle, below maxGrowth and of the wanted id. Entering Eat refuses further
// food until the state is Idle again.
void MobObj::ItemGet(IItem* item) {
  ItemObj* wanted = getItem();
  if (item == nullptr || wanted == nullptr || state != mobStates::Idle) return;
  if (growthNow >= static_cast<float>(maxGrowth)) return;
  if (item->ReturnId() == wanted->id) {
    cancelInvoke("GiveItem");
    state = mobStates::Eat;
    const engine::Vec3 at = transform().position();
    FarmEffects::Particle("Hearts", at);
    FarmEffects::Sound("Gulp");
    // A bite is a whole number: a draw of 1.3 gives 2. Growth 4 of 5 would then reach 6 and is
    // capped at 5, which plays "Poop" instead of "Eat".
    const float bite = std::ceil(engine::random().range(1.0f, rndGrowth));
    growthNow = std::min(static_cast<float>(maxGrowth), growthNow + bite);
    SetFlag("Walk", false);
    Trigger(growthNow >= static_cast<float>(maxGrowth) ? "Poop" : "Eat");
    invoke("GiveItem", kGiveDelay);
    item->ItemAction();
  }
  ToggleDisplay(growthNow < static_cast<float>(maxGrowth));
}

// Runs kGiveDelay after a meal. Being full pays experience and love here; growth stays at its
// maximum, so ItemGet takes no more food until callUpdate clears it. waitNow is refilled first so
// that CheckState goes to Idle rather than straight into a walk. The drop uses the product chosen
// earlier, and the next product and food are drawn after it.
void MobObj::GiveItem() {
  waitNow = waitTime;
  FarmEffects::Sound(sfx);
  const engine::Vec3 at = transform().position();
  if (growthNow >= static_cast<float>(maxGrowth)) {
    if (EventManager* hub = EventManager::main.get()) hub->LevelUp(configNow);
    ParticleManager* particles = ParticleManager::main.get();
    if (particles != nullptr && configNow > 0) particles->Emit("HeartLevel", at, configNow);
    if (lifeNow < maxLife) {
      const float r = engine::random().range(0.0f, rndGrowth);
      // A draw above 1 adds 1 love, otherwise 2; with rndGrowth at 1 or less the gain is therefore
      // 2.
      lifeNow = std::clamp(lifeNow + (r > 1 ? 1 : 2), 0, std::max(0, maxLife));
      if (lifeNow >= maxLife) AttachLoopHearts();
    }
  }
  Trigger("Poop");
  FarmEffects::Sound("Fart");
  FarmEffects::Particle("DirtPuff", at);
  SpawnProduct();
  CheckState();
  ResetGiveItem();
  ResetGetItem();
}

void MobObj::SpawnProduct() {
  ItemObj* product = giveItem();
  if (product == nullptr) return;
  const bool poop = product->name().find("Poop") != std::string::npos;
  const engine::Vec3 u = engine::random().onUnitSphere();
  const engine::Vec3 p = transform().position();
  // Under the animal's parent, so that the farm saves the drop with it.
  DropItemControl::SpawnDrop(product, poop ? "Poop" : DropItemControl::kDropTemplate,
                             transform().parent(), {p.x + u.x, p.y + u.y, 0});
}

void MobObj::AttachLoopHearts() {
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->SpawnParticle("LoopHearts", kHeartsOffset, &transform());
  }
}

// Starts at a random food whose index does not exceed the grade, then goes round the list for one
// the user has unlocked. With 4 foods and start 2 the order is 2, 3, 0, 1. When none is unlocked,
// the starting food stays the wish.
void MobObj::ResetGetItem() {
  if (getItems.empty()) {
    getItem_ = {};
    return;
  }
  const int n = static_cast<int>(getItems.size());
  const int k = engine::random().range(0, std::min(n - 1, configNow));
  const int start = std::clamp(k, 0, n - 1);
  UserManager* user = UserManager::main.get();
  int pick = start;
  for (int step = 0; step < n; ++step) {
    const int at = (start + step) % n;
    ItemObj* food = getItems[static_cast<size_t>(at)].get();
    const UserManager::Item* owned = user && food ? user->GetItem(food) : nullptr;
    if (owned != nullptr && owned->IsUnlock()) {
      pick = at;
      break;
    }
  }
  getItem_ = getItems[static_cast<size_t>(pick)];
  if (engine::SpriteRenderer* bubble = getItemDisplay.get()) {
    bubble->setSprite(getItem() ? getItem()->icon : engine::AssetRef<engine::Sprite>());
  }
}

void MobObj::ResetGiveItem() {
  if (giveItems.empty()) {
    giveItem_ = {};
    return;
  }
  const int n = static_cast<int>(giveItems.size());
  giveItem_ = giveItems[static_cast<size_t>(engine::random().range(0, n))];
}

// Love returns to 0 and the egg is spawned at the animal's place, under its parent; for prefabName
// "Duck" the spawn name is "SpawnEgg_Duck".
void MobObj::Birth() {
  lifeNow = 0;
  const engine::Vec3 at = transform().position();
  FarmEffects::Sound("Fart");
  FarmEffects::Particle("DirtPuff", at);
  FarmEffects::Particle("StarPuff", at);
  FarmEffects::Sound("PetFlair");
  if (GameManager* game = GameManager::main.get()) {
    game->SpawnObj(game->GetSpawn("SpawnEgg_" + prefabName), transform().parent(), at);
  }
}

// Rebuilds the tracks from scratch, one for each part whose asset loads, then applies them in part
// order. For prefabName "Duck", part "Wing,*", variant 3 and configNow 2, the main part's variant
// is lowered to 2 and the path becomes "VisualConfigs/Duck/Duck_2_Wing".
void MobObj::SetUpConfigs() {
  MultiVisualConfig* visual = visConfig.get();
  if (visual == nullptr) {
    visual = gameObject().addComponent<MultiVisualConfig>();
    visConfig = visual;
  }
  visual->ConfigTracks.clear();
  if (configs.size() < parts.size()) configs.resize(parts.size(), 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    int& variant = configs[i];
    if (IsMainPart(parts[i])) variant = std::min(variant, configNow);
    const std::string path = "VisualConfigs/" + prefabName + "/" + prefabName + "_" +
                             std::to_string(variant) + "_" + PartName(parts[i]);
    if (auto config = VisualConfigList::loadAsset(path)) {
      visual->ConfigTracks.emplace_back(config, path);
    } else {
      // The fallback is written back to configs, so the next ReturnData stores 0 for this part.
      variant = 0;
    }
  }
  visual->SetConfigs();
}

// Compares the main parts alone: variants 2, 2, 3 give "Hybrid", while 2, 2, 2, a single main part
// or none give "Purebred".
std::string MobObj::TypeCheck(const std::string& /*checkTxt*/) const {
  bool first = true;
  int reference = 0;
  for (size_t i = 0; i < parts.size() && i < configs.size(); ++i) {
    if (!IsMainPart(parts[i])) continue;
    if (first) {
      reference = configs[i];
      first = false;
    } else if (configs[i] != reference) {
      return "Hybrid";
    }
  }
  return "Purebred";
}

std::string MobObj::CleanName(const std::string& name) {
  std::string clean = name;
  std::erase(clean, '/');
  return clean;
}

void MobObj::UnlockAnimal() {
  // Exactly the grade's item: a containing search would let grade 1 unlock an item of grade 10.
  const std::string itemName = prefabName + "_" + std::to_string(configNow);
  ItemObj* item = InventoryManager::ReturnItem(itemName, false);
  UserManager* user = UserManager::main.get();
  if (item == nullptr || user == nullptr) return;
  user->UpdateItem(item, 0);
  if (UserManager::Item* owned = user->GetItem(item)) owned->Unlock();
}

// Entering a trigger feeds. Selecting needs "ActionSelect", or "hand" from an object tagged
// Farmer; exits and plain collisions do nothing here.
void MobObj::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  if (type == "TrigEnter") {
    ItemGet(ItemOf(obj));
    return;
  }
  if (type == "TrigExit" || type == "CollEnter" || type == "CollExit") return;
  const bool byFarmerHand = type == "hand" && obj != nullptr && obj->compareTag("Farmer");
  if (byFarmerHand || type == "ActionSelect") Selected(obj);
}

// Non makes CheckState return at once, and cancelling without a name clears the pending calls too,
// so the animal stays put until its state is set again.
void MobObj::Selected(engine::GameObject* /*obj*/) {
  ToggleDisplay(false);
  state = mobStates::Non;
  SetFlag("Walk", false);
  target = transform().position();
  FarmEffects::Sound(sfx);
  if (EventManager* hub = EventManager::main.get()) hub->SelectdObj(&gameObject());
  cancelInvoke();
}

void MobObj::SetHintHand() {
  PlayerControl* farmer = GameManager::farmer.get();
  HintHandController::PointAt(farmer ? farmer->HintHand() : nullptr, gameObject(), kHintOffset,
                              static_cast<float>(hintHandTime));
}

// Fractions travel as scaled integers: growthNow 2.5 is stored as 25. Each part writes one value,
// 0 where configs is shorter, so the variants line up with the parts when SetData reads them.
StoreDataClass MobObj::ReturnData() {
  const engine::Vec3 p = transform().position();
  StoreDataClass data;
  data.s = {prefabName, gameObject().name()};
  data.i = {configNow,
            maxLife,
            maxGrowth,
            RecordCheck::toHundredths(p.x),
            RecordCheck::toHundredths(p.y),
            truncated(growthNow * 10),
            lifeNow,
            truncated(rndGrowth * 10),
            truncated(speed * 10)};
  for (size_t k = 0; k < parts.size(); ++k) data.i.push_back(k < configs.size() ? configs[k] : 0);
  data.i.push_back(0);
  return data;
}

void MobObj::SetData(const StoreDataClass& data) {
  if (data.s.size() >= 2) {
    prefabName = data.s[0];
    gameObject().setName(data.s[1]);
  }
  const size_t partCount = parts.size();
  // Values are bounded below; a short record or a position outside the farm's domain keeps the
  // template's values.
  RecordCheck check(gameObject().name());
  // The length is tested first, since the position checks already index the list.
  if (!check.lengths(data, partCount + 9) ||
      !check.position("x", data.i[3]).position("y", data.i[4])) {
    return;
  }
  configNow = data.i[0];
  maxLife = data.i[1];
  maxGrowth = data.i[2];
  transform().setPosition(
      {RecordCheck::fromHundredths(data.i[3]), RecordCheck::fromHundredths(data.i[4]), 0});
  growthNow = data.i[5] / 10.0f;
  lifeNow = data.i[6];
  rndGrowth = data.i[7] / 10.0f;
  if (rndGrowth <= 0) rndGrowth = 0.1f;
  // Speeds below 0.2 do not survive the record's tenths; those keep the template's speed.
  if (data.i[8] > 1) speed = std::max(data.i[8] / 10.0f, 0.1f);
  // Variants follow the nine fixed values: with 3 parts they are entries 9 to 11.
  configs.assign(data.i.begin() + 9, data.i.begin() + 9 + static_cast<std::ptrdiff_t>(partCount));
  if (ClampLoaded()) {
    engine::log::warning("Duck " + gameObject().name() + ": saved values out of range, corrected");
  }
}

namespace {

template <class T>
void keepWithin(T& value, T low, T high, bool& outside) {
  // std::clamp needs low <= high, so a high below low is raised to low.
  const T bounded = std::clamp(value, low, std::max(low, high));
  if (bounded != value) outside = true;
  value = bounded;
}

}  // namespace

// Order matters: the limits are corrected before the values they bound. A stored maxLife of -2
// becomes 0, and a lifeNow of 5 is then cut to 0 as well.
bool MobObj::ClampLoaded() {
  bool outside = false;
  keepWithin(maxLife, 0, INT32_MAX, outside);
  keepWithin(maxGrowth, 0, INT32_MAX, outside);
  keepWithin(configNow, 0, maxConfig, outside);
  keepWithin(growthNow, 0.0f, static_cast<float>(maxGrowth), outside);
  keepWithin(lifeNow, 0, maxLife, outside);
  for (int& variant : configs) keepWithin(variant, 0, INT32_MAX, outside);
  return outside;
}

// An animal not fed since the last update risks one love: with maxGrowth 5 and lifeNow 1 a draw of
// 3 loses it, while at lifeNow 5 no draw is high enough. Growth is read before it is cleared, and
// the clamp lifts -1 back to 0.
void MobObj::callUpdate() {
  if (growthNow <= 0) {
    const float r = engine::random().range(growthNow, static_cast<float>(maxGrowth));
    if (r > static_cast<float>(lifeNow)) lifeNow -= 1;
  }
  growthNow = 0;
  lifeNow = std::clamp(lifeNow, 0, std::max(0, maxLife));
  ToggleDisplay(maxGrowth > 0);
  ResetGetItem();
}

void MobObj::onTriggerEnter(const engine::Contact& contact) {
  CollisionCheck(contact.otherObject, "TrigEnter");
}

void MobObj::onCollisionEnter(const engine::Contact& contact) {
  // While eating it only turns: the next walk picks a fresh target anyway.
  if (state == mobStates::Eat) return;
  engine::GameObject* other = contact.otherObject;
  if (other != nullptr && other->compareTag("Player")) target = other->transform().position();
  Face();
  if (displayShown_ && visible_) FarmEffects::Sound(sfx);
}

// A new target while the contact lasts helps the animal turn away instead of pushing at the same
// obstacle.
void MobObj::onCollisionStay(const engine::Contact&) { SetTarget(); }

void MobObj::onBecameVisible() {
  visible_ = true;
  // Left at Non, CheckState would return at once and the cycle would not restart.
  state = mobStates::Idle;
  CheckState();
}

void MobObj::onBecameInvisible() {
  visible_ = false;
  ToggleDisplay(false);
  state = mobStates::Non;
  SetFlag("Walk", false);
  waitNow = waitTime;
}

ENGINE_REGISTER_COMPONENT(MobObj, "MobObj") {
  b.op("CheckState", &MobObj::CheckState);
  b.op("GiveItem", &MobObj::GiveItem);
  b.op("ResetGetItem", &MobObj::ResetGetItem);
  b.op("ResetGiveItem", &MobObj::ResetGiveItem);
  b.op("Birth", &MobObj::Birth);
  b.op("SetUpConfigs", &MobObj::SetUpConfigs);
  b.op("ToggleDisplay", &MobObj::ToggleDisplay);
}

}  // namespace pondaro
