/*
 * Turns water poured from the can into one watered plot per step. Interaction raises amount and
 * restarts the steps, update lets CheckCrops run when a step is due, and SetDisplay shows what is
 * left.
 */
#include "game/farm/SprinklerControl.h"

#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ToolClass.h"
#include "game/farm/CropControl.h"
#include "game/screens/GenericUIDisplay.h"
#include "game/screens/ToolSelector.h"

namespace pondaro {

void SprinklerControl::FirstActive() {
  DecoClass::FirstActive();
  StartWorking();
}

void SprinklerControl::Interaction(engine::GameObject* /*obj*/) {
  ToolClass* can = ToolSelector::currentTool;
  if (can != nullptr && can->toolType == ToolClass::tools::water && amount < maxAmount) {
    const int c = engine::mathf::roundToInt(can->strength);
    // The can gives only what fits: with strength 5 and 8 of 10 held, it loses 2 and amount
    // becomes 10.
    can->Decay(-static_cast<float>(std::min(c, maxAmount - amount)));
    amount = std::min(maxAmount, amount + c);
    RestartSteps();
    if (ToolSelector* selector = ToolSelector::main.get()) selector->ToolStrength();
  }
  SetDisplay();
}

void SprinklerControl::CheckCrops() {
  if (amount <= 0) return;
  if (engine::ParticleSystem* spray = particles.get()) spray->gameObject().setActive(true);
  for (CropControl* plot : CropsInArea()) {
    // Plots without a crop or in another state are passed over and cost no water.
    if (plot->cropId == 0 || plot->state != CropControl::states::crop) continue;
    if (engine::ParticleSystem* spray = particles.get()) spray->play();
    plot->WaterCrop();
    --amount;
    // A step refreshes the sign only when it uses up the last unit.
    if (amount <= 0) SetDisplay();
    return;
  }
}

void SprinklerControl::SetDisplay() {
  PlaceArea(-1);
  SignAlpha(1);
  if (GenericUIDisplay* sign = display.get()) {
    sign->SetText(
        amount <= 0 ? "Get Water" : std::to_string(amount) + "/" + std::to_string(maxAmount),
        "AmountTxt");
  }
}

void SprinklerControl::update() {
  // In edit mode the area stays fully visible and no step is taken, so no water is used.
  if (isInEditMode) {
    AreaAlpha(1);
    return;
  }
  FadeArea(kFade);
  FadeSign(kFade);
  if (StepDue()) CheckCrops();
}

ENGINE_REGISTER_COMPONENT(SprinklerControl, "SprinklerControl") {
  b.op("CheckCrops", &SprinklerControl::CheckCrops);
  b.op("SetDisplay", &SprinklerControl::SetDisplay);
  b.op("Flip", &SprinklerControl::Flip);
}

}  // namespace pondaro
