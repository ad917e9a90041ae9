/*
 * Gives strength back to a tool that touches it, for a limited number of uses. SetUses resets
 * usesNow on a tool change, onTriggerEnter finds the tool, and ResetToolDecay spends a use and
 * updates the sign.
 */
#include "game/farm/ToolFixer.h"

#include "engine/physics/Contact.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ITool.h"
#include "game/core/PlayerControl.h"
#include "game/farm/FarmEffects.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/ToolSelector.h"

namespace pondaro {

void ToolFixer::start() {
  if (EventManager* hub = EventManager::main.get())
    hub->onToolChange.add(this, &ToolFixer::SetUses);
}

void ToolFixer::SetUses() {
  const UpgradableControl* building = upgraded.get();
  // Without a building, or with uses left, the count returns to kUses. A spent count with a
  // building gets only the building's level: level 2 gives 2 uses, level 0 leaves none. A negative
  // count with a building stays negative, which switches onTriggerEnter off.
  if (building == nullptr || usesNow > 0) {
    usesNow = kUses;
  } else if (usesNow == 0) {
    usesNow = building->currentconfig;
  }
  ToogleDisplay(usesNow > 0);
}

void ToolFixer::ToogleDisplay(bool check) {
  if (engine::GameObject* sign = display.get()) sign->setActive(check);
}

void ToolFixer::onTriggerEnter(const engine::Contact& contact) {
  if (contact.otherObject == nullptr || usesNow < 0) return;
  // The first component that is an ITool decides; later ones are not tried.
  for (const auto& c : contact.otherObject->components()) {
    if (auto* holder = dynamic_cast<ITool*>(c.get())) {
      ResetToolDecay(holder->ReturnTool());
      return;
    }
  }
}

void ToolFixer::Effects(const ToolClass& tool) {
  if (tool.toolType == ToolClass::tools::water) {
    FarmEffects::Sound("WaterCan");
    FarmEffects::Sound("Splash");
    FarmEffects::Particle("Droplets", transform().position());
    return;
  }
  FarmEffects::Sound("Twank");
  FarmEffects::Sound("Clink");
  const PlayerControl* farmer = GameManager::farmer.get();
  const engine::SpriteRenderer* hand = farmer ? farmer->toolSprite.get() : nullptr;
  FarmEffects::Particle("Sparks", hand ? hand->transform().position() : transform().position());
}

void ToolFixer::ResetToolDecay(ToolClass* tool) {
  // A full tool costs no use.
  if (tool != nullptr && !tool->IsFull() && usesNow > 0) {
    Effects(*tool);
    const UpgradableControl* building = upgraded.get();
    // A broken building (level 0) takes the use and gives nothing back.
    const float scale = building ? static_cast<float>(building->currentconfig) : 1.0f;
    // A positive amount restores: fillAmount 10 at level 3 gives 30, and without a building 10.
    tool->Decay(fillAmount * scale);
    if (ToolSelector* selector = ToolSelector::main.get()) selector->ToolStrength();
    --usesNow;
  }
  ToogleDisplay(usesNow > 0);
}

ENGINE_REGISTER_COMPONENT(ToolFixer, "ToolFixer") { b.op("SetUses", &ToolFixer::SetUses); }

}  // namespace pondaro
