/*
 * Applies wear and repair to a tool and announces when it is broken. Decay is the entry point: it
 * updates strength, mirrors it into the tool's item and calls Broken at zero.
 */
#include "game/core/ToolClass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/DefinitionRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/screens/ToolSelector.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

std::string_view ToolClass::ToolName(tools kind) {
  const auto names = engine::EnumNames<tools>::names();
  const auto index = static_cast<size_t>(kind);
  // A value outside the enum gives an empty name instead of reading past the table.
  return index < names.size() ? names[index] : std::string_view();
}

void ToolClass::Decay(float value) {
  const float changed = strength + (decay ? value : 0.0f);
  // The inner max keeps the upper bound at 0 or above, as std::clamp requires. A tool that does
  // not decay keeps its strength, though it is still clamped.
  strength = std::clamp(changed, 0.0f, std::max(topStrength, 0.0f));
  // The item holds whole units: strength 3.5 with value -1 becomes 2.5 and is stored as 2. At 0.5
  // the item shows 0, yet the tool is not broken.
  if (ItemObj* item = toolItem.get()) item->amount = static_cast<int>(std::trunc(strength));
  if (strength <= 0) Broken();
}

void ToolClass::Broken() {
  if (ToolSelector* selector = ToolSelector::main.get()) {
    selector->AdShow(true);
    selector->ToolStrength();
  }
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Twank");
  PlayerControl* farmer = GameManager::farmer.get();
  engine::SpriteRenderer* hand = farmer ? farmer->toolSprite.get() : nullptr;
  ParticleManager* particles = ParticleManager::main.get();
  // Sparks need both the particle manager and the farmer's hand sprite; the analytics event is
  // sent regardless.
  if (particles && hand) particles->ParticleAtPos("Sparks", hand->transform().position());
  AnalyticsManager::SendAnalytic("BrokenTool", {{"Tool", std::string(ToolName(toolType))}});
}

ENGINE_REGISTER_DEFINITION(ToolClass, "ToolClass");

}  // namespace pondaro
