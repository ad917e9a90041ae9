/*
 * Wears an object down under tool hits and hides it when it breaks. Contacts pass through Touched
 * to CollisionCheck, which shakes the object and compares the tool's name with types; Break then
 * takes a hit point and wears the tool, and KillObj rolls for a drop. A broken object is switched
 * off rather than destroyed, so it can still be saved, regain hit points in callUpdate and be
 * shown again by SetData.
 */
#include "game/farm/BreakableControl.h"

#include <algorithm>

#include "engine/physics/Contact.h"
#include "engine/physics/Shape.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Random.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FarmEffects.h"
#include "game/farm/SpriteSorter.h"
#include "game/persistence/RecordCheck.h"
#include "game/screens/ToolSelector.h"

namespace pondaro {

// Matches by name against each listed kind; with an empty list no tool does damage.
bool BreakableControl::Damages(const std::string& type) const {
  for (ToolClass::tools kind : types) {
    if (type == ToolClass::ToolName(kind)) return true;
  }
  return false;
}

void BreakableControl::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  if (engine::Animator* a = anim.get()) a->setTrigger("Shake");
  if (obj == nullptr) return;
  if (Damages(type)) Break();
}

void BreakableControl::Touched(const engine::Contact& contact) {
  engine::GameObject* other = contact.otherObject;
  if (other == nullptr) return;
  // Only an object tagged Tool passes its name on, so another object that happens to share a
  // tool's name does no damage. The shake plays either way.
  CollisionCheck(other, other->compareTag("Tool") ? other->name() : std::string());
}

void BreakableControl::Break() {
  --value;
  ToolClass* tool = ToolSelector::currentTool;
  if (tool != nullptr) tool->Decay(-1);
  if (ToolSelector* selector = ToolSelector::main.get()) selector->ToolStrength();
  // Strength is read after the tool's decay. With none left the object stays up even at zero hit
  // points, and a later hit with a stronger tool breaks it.
  if (value <= 0 && tool != nullptr && tool->strength > 0) {
    KillObj();
    return;
  }
  FarmEffects::Sound(hitSfx);
  FarmEffects::Particle(hitVfx, transform().position());
}

void BreakableControl::KillObj() {
  DropItem();
  FarmEffects::Sound(breakSfx);
  FarmEffects::Particle(breakVfx, transform().position());
  Show(false);
}

void BreakableControl::DropItem() {
  ItemObj* item = dropItem.get();
  // A roll of 0.4 leaves nothing and a roll of 1.3 drops the item, so a drop is the more likely
  // result.
  if (item == nullptr || engine::random().range(0.0f, 2.0f) <= 0.5f) return;
  // The offset has length one in three dimensions, so seen in the plane the drop lands at most one
  // unit away.
  const engine::Vec3 at = transform().position() + engine::random().onUnitSphere();
  DropItemControl::SpawnDrop(item, kDropTemplate, transform().parent(), at);
}

void BreakableControl::Sort() {
  if (auto* group = getComponent<engine::SortingGroup>())
    group->order = SpriteSorter::DepthOrder(transform().position().y);
}

void BreakableControl::start() {
  Sort();
  Show(value > 0);
}

void BreakableControl::Show(bool shown) {
  shown_ = shown;
  // Switched off by its parts, so that the farm file still holds it and it can grow back.
  for (auto* rend : gameObject().getComponentsInChildren<engine::SpriteRenderer>(true))
    rend->setEnabled(shown);
  for (auto* shape : gameObject().getComponentsInChildren<engine::Shape>(true))
    shape->setEnabled(shown);
}

StoreDataClass BreakableControl::ReturnData() {
  StoreDataClass data;
  data.s = {gameObject().name()};
  const engine::Vec3 at = transform().position();
  data.i = {value, RecordCheck::toHundredths(at.x), RecordCheck::toHundredths(at.y)};
  return data;
}

void BreakableControl::SetData(const StoreDataClass& storeData) {
  RecordCheck check(gameObject().name());
  // The lengths are checked first, because the range checks index into the record. With maxValue 5
  // a value from 0 to 5 passes. A refused record leaves the name and position as they were placed.
  if (!check.lengths(storeData, 3, 0, 1) ||
      !check.range("value", storeData.i[0], 0, std::max(maxValue, 1))
           .position("x", storeData.i[1])
           .position("y", storeData.i[2])) {
    value = 1;
    return;
  }
  gameObject().setName(storeData.s[0]);
  value = storeData.i[0];
  transform().setPosition({RecordCheck::fromHundredths(storeData.i[1]),
                           RecordCheck::fromHundredths(storeData.i[2]), 0});
  Sort();
  // A broken one stays off; one loaded with hit points stands again.
  Show(value > 0);
}

void BreakableControl::callUpdate() {
  // Only the number grows here, 2 of 3 becoming 3 and staying there; visibility is left to start
  // and SetData.
  if (value + 1 <= maxValue) ++value;
}

ENGINE_REGISTER_COMPONENT(BreakableControl, "BreakableControl") {
  b.op("Break", &BreakableControl::Break);
  b.op("KillObj", &BreakableControl::KillObj);
}

}  // namespace pondaro
