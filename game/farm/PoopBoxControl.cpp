/*
 * Counts deliveries through AddPoop, converts them into stock and, whenever a step is due,
 * fertilises the first planted plot in the area. The area stays opaque during editing and fades
 * otherwise.
 */
#include "game/farm/PoopBoxControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/farm/CropControl.h"
#include "game/farm/ExchangePoopBox.h"

namespace pondaro {

void PoopBoxControl::FirstActive() {
  DecoClass::FirstActive();
  if (ExchangePoopBox* intake = getComponent<ExchangePoopBox>()) intake->itemMin = exchangeRequired;
  PlaceArea(0);
}

// With the defaults, the third call resets count to 0 and adds 15 to amount.
void PoopBoxControl::AddPoop() {
  ++count;
  if (count < exchangeRequired) return;
  count = 0;
  amount += exchangeReward;
}

void PoopBoxControl::update() {
  if (isInEditMode) {
    AreaAlpha(1);
  } else {
    FadeArea(kAreaFade);
  }
  if (StepDue()) CheckCrops();
}

void PoopBoxControl::CheckCrops() {
  for (CropControl* plot : CropsInArea()) {
    if (plot->cropId < 1) continue;
    plot->Fertilize(1);
    --amount;
    return;
  }
}

ENGINE_REGISTER_COMPONENT(PoopBoxControl, "PoopBoxControl") {
  b.op("AddPoop", &PoopBoxControl::AddPoop);
  b.op("CheckCrops", &PoopBoxControl::CheckCrops);
  b.op("Flip", &PoopBoxControl::Flip);
}

}  // namespace pondaro
