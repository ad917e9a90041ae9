/*
 * Handles a placed farm object from its start through selection, moving, sale and saving. Selected
 * opens the decoration canvas and lifts the object to the foreground layer; DeSelected snaps it to
 * the grid and sorts it back into the midground, so the two calls belong together. The draw order
 * comes from the y position and has to be set again after a move. Loading checks a whole record
 * before it takes anything from it, and the check, name and position steps are separate methods so
 * that derived kinds can build their own records from them.
 */
#include "game/farm/DecoClass.h"

#include "engine/math/Mathf.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/HintHandController.h"
#include "game/farm/SpriteSorter.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/RecordCheck.h"
#include "game/persistence/UserManager.h"
#include "game/screens/DecorationCanvas.h"

namespace pondaro {

namespace {

constexpr const char* kMidground = "Midground";
constexpr const char* kForeground = "Foreground";
const engine::Vec3 kHintOffset{0.1f, -0.1f, 0};

void PlaySound(const std::string& name) {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(name);
}

void PlayEffect(const std::string& name, engine::Vec3 at) {
  if (ParticleManager* particles = ParticleManager::main.get()) particles->ParticleAtPos(name, at);
}

}  // namespace

engine::Vec3 DecoClass::Direction(dir direction) {
  switch (direction) {
    case dir::down:
      return {0, -0.65f, 0};
    case dir::left:
      return {-0.75f, 0, 0};
    case dir::up:
      return {0, 0.65f, 0};
    case dir::right:
      return {0.75f, 0, 0};
    case dir::center:
      return {0, 0, 0};
  }
  return {0, 0, 0};
}

DecoClass::dir DecoClass::NextDir(dir direction) {
  // The modulo wraps center back to down: (4 + 1) % 5 = 0. In C++ a negative value can leave a
  // negative remainder, as -3 does with -2 % 5 = -2, and that becomes down too.
  const int next = (static_cast<int>(direction) + 1) % 5;
  return static_cast<dir>(next < 0 ? 0 : next);
}

int DecoClass::SellPrice(int price) {
  // A price of 10 pays 7, because 10 * 0.75 = 7.5 and the cast drops the fraction. Zero and
  // negative prices pay 0, so a sale cannot take coins away.
  return price > 0 ? static_cast<int>(static_cast<float>(price) * kResale) : 0;
}

void DecoClass::FirstActive() {
  pos = transform().position().xy();
  Sort();
}

void DecoClass::Sort() {
  engine::SortingGroup* group = getComponent<engine::SortingGroup>();
  if (group == nullptr) return;
  group->order = SpriteSorter::DepthOrder(transform().position().y);
  group->sortingLayerName = kMidground;
}

void DecoClass::SetHintHand() {
  PlayerControl* farmer = GameManager::farmer.get();
  engine::GameObject* hand = farmer ? farmer->HintHand() : nullptr;
  if (hand == nullptr) return;
  hand->transform().setParent(&transform(), false);
  // The offset is local to the object, so the hand stays beside it when the object is moved.
  hand->transform().setLocalPosition(kHintOffset);
  if (auto* pointer = hand->getComponent<HintHandController>()) {
    pointer->SetTarget(&gameObject(), static_cast<float>(hintHandTime));
  }
}

void DecoClass::ReturnHintHand() {
  // The farmer's only hand must not leave with a sold object.
  PlayerControl* farmer = GameManager::farmer.get();
  engine::GameObject* hand = farmer ? farmer->HintHand() : nullptr;
  // A hand that hangs under some other object is left where it is.
  if (hand == nullptr || !hand->transform().isChildOf(transform())) return;
  if (auto* pointer = hand->getComponent<HintHandController>()) pointer->DestroyHand();
  hand->transform().setParent(&farmer->transform(), false);
}

void DecoClass::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  if (!isActiveAndEnabled() || obj == nullptr || !obj->compareTag("Farmer")) return;
  if (type == "ActionSelect") Selected(obj);
}

void DecoClass::Selected(engine::GameObject* /*obj*/) {
  if (DecorationCanvas* canvas = DecorationCanvas::main.get()) canvas->Open(this);
  // The foreground name stays until Sort writes the midground one back; the order within the layer
  // is not touched here.
  if (auto* group = getComponent<engine::SortingGroup>()) group->sortingLayerName = kForeground;
  PlaySound("Thump");
  PlayEffect("DirtPuff", transform().position());
  isInEditMode = true;
  OnSelected.raise();
}

void DecoClass::SnapToFarmGrid() {
  const FarmManager* farm = FarmManager::main.get();
  // Without a farm manager there is no grid, so the object keeps its x and y and just its depth is
  // zeroed.
  engine::Vec3 at = farm ? farm->ReturnGridPos(transform().position()) : transform().position();
  at.z = 0;
  transform().setPosition(at);
}

void DecoClass::DeSelected() {
  // Snapping comes first because Sort derives the draw order from the y position that the snap may
  // change.
  SnapToFarmGrid();
  isInEditMode = false;
  Sort();
}

// The result replaces the whole local scale, so y and z always become 1, whatever they were
// before.
engine::Vec3 DecoClass::MirrorScale(bool mirrored) { return {mirrored ? -1.0f : 1.0f, 1, 1}; }

void DecoClass::ApplyFlip() { transform().setLocalScale(MirrorScale(flip)); }

void DecoClass::Flip() {
  flip = !flip;
  ApplyFlip();
}

engine::Transform* DecoClass::FirstChild() const {
  return transform().childCount() > 0 ? transform().child(0) : nullptr;
}

void DecoClass::ResortParts() {
  if (SpriteSorter* sorter = getComponent<SpriteSorter>()) sorter->SetSorts();
}

void DecoClass::Sell() {
  const engine::Vec3 at = transform().position();
  PlaySound("Coins");
  PlayEffect("Coins", at);
  PlayEffect("DirtPuff", at);
  UserManager* user = UserManager::main.get();
  if (ItemObj* coins = InventoryManager::ReturnItem("Coins", true); coins && user) {
    user->UpdateItem(coins, SellPrice(value));
  }
  EventManager* hub = EventManager::main.get();
  if (hub != nullptr) hub->Updatetxt();
  // The farmer must not keep an object as target that is destroyed a few steps later.
  if (PlayerControl* farmer = GameManager::farmer.get()) farmer->objTarget.reset();
  ReturnHintHand();
  // Out of the farm at once, so that the save right after the payment no longer holds it.
  gameObject().setActive(false);
  world().destroy(&gameObject());
  if (hub != nullptr) hub->SaveData();
}

int32_t DecoClass::Hundredths(float coordinate) { return RecordCheck::toHundredths(coordinate); }

void DecoClass::RestorePosition(int32_t x, int32_t y) {
  transform().setPosition({RecordCheck::fromHundredths(x), RecordCheck::fromHundredths(y), 0});
}

RecordCheck DecoClass::CheckRecord(const StoreDataClass& storeData, size_t ints) const {
  RecordCheck check(gameObject().name());
  // The lengths are tested before i[1] and i[2] are read, since a short record may not have them.
  // Callers must therefore ask for at least 3 integers.
  if (check.lengths(storeData, ints, 0, 1)) {
    check.position("x", storeData.i[1]).position("y", storeData.i[2]);
  }
  return check;
}

void DecoClass::SaveName() {
  // data lives as long as the object, so the old name is cleared first; otherwise each save would
  // add another one.
  data.s.clear();
  data.s.push_back(gameObject().name());
}

void DecoClass::RestoreName(const StoreDataClass& storeData) {
  gameObject().setName(storeData.s[0]);
}

StoreDataClass DecoClass::ReturnData() {
  SaveName();
  const engine::Vec3 p = transform().position();
  // A mirrored object at (1.5, -2) with value 40 is saved as [1, 150, -200, 40]. RestoreDeco reads
  // the fields in this same order.
  data.i = {flip ? 1 : 0, Hundredths(p.x), Hundredths(p.y), value};
  data.f.clear();
  return data;
}

void DecoClass::SetData(const StoreDataClass& storeData) {
  RestoreDeco(storeData);
  // The restored y position needs a new draw order.
  Sort();
}

bool DecoClass::RestoreDeco(const StoreDataClass& storeData) {
  RecordCheck check = CheckRecord(storeData, 4);
  // The order of the two tests matters: i[0] and i[3] are read once CheckRecord has confirmed that
  // the record is long enough. A refused record leaves name, flip and position alone, and the
  // fallback value of 10 sells for 7.
  if (!check || !check.flag("flip", storeData.i[0]).count("value", storeData.i[3])) {
    value = 10;
    return false;
  }
  RestoreName(storeData);
  flip = storeData.i[0] > 0;
  RestorePosition(storeData.i[1], storeData.i[2]);
  value = storeData.i[3];
  // flip must be set before this call. ApplyFlip is virtual, so a derived kind can mirror a part
  // of itself instead.
  ApplyFlip();
  return true;
}

ENGINE_REGISTER_COMPONENT(DecoClass, "DecoClass") {
  // Flip, Sell and DeSelected are virtual, so a call through these entries reaches the override of
  // a derived kind.
  b.op("Flip", &DecoClass::Flip);
  b.op("Sell", &DecoClass::Sell);
  b.op("DeSelected", &DecoClass::DeSelected);
  b.op("Sort", &DecoClass::Sort);
  b.op("SetHintHand", &DecoClass::SetHintHand);
}

}  // namespace pondaro
