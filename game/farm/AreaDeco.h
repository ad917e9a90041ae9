#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/physics/Contact.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/farm/DecoClass.h"
#include "game/screens/GenericUIDisplay.h"

namespace pondaro {

class CropControl;

// A placeable that works a square of crop plots on one of its sides (poop boxes, seed bags,
// sprinklers) with a stock of `amount` units: the square of side `range` centred at the
// position + range × Direction(areaDir), shown by the `area` sprite while edited or just turned.
// Turning it mirrors its first child and moves the area to the next side. Its record is
// [value, x * 100, y * 100, amount, areaDir, flip]; the flag, added last, is read when present.
class AreaDeco : public DecoClass {
 public:
  int amount = 0;
  float timeStep = 1;
  float timeCount = 0;
  float range = 1;
  int maxAmount = 10;
  engine::Ref<GenericUIDisplay> display;
  engine::Ref<engine::CanvasGroup> displayGroup;
  engine::Ref<engine::SpriteRenderer> area;
  dir areaDir = dir::down;
  engine::Color areaColor{1, 1, 1, 1};

  template <class V>
  void fields(V& v) {
    DecoClass::fields(v);
    v("amount", amount);
    v("timeStep", timeStep);
    v("timeCount", timeCount);
    v("range", range);
    v("maxAmount", maxAmount);
    v("display", display);
    v("area", area);
    v("areaDir", areaDir);
    v("areaColor", areaColor);
  }

  engine::Vec3 AreaCenter() const;
  // Crop plots whose shapes lie in the area, in the physics' stable order, each once.
  std::vector<CropControl*> CropsInArea();
  void Flip() override;
  void Selected(engine::GameObject* obj) override;
  void DeSelected() override;
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;

  // Filling from the farmer, when it walks into the object.
  virtual void Interaction(engine::GameObject* /*obj*/) {}
  // The sign and the area after a change of the stock.
  virtual void SetDisplay() {}
  virtual void CheckCrops() {}

  void onCollisionEnter(const engine::Contact& contact) override;
  // The sign shows while the farmer stands at the object, and hides for anything else.
  void onTriggerStay(const engine::Contact& contact) override;

 protected:
  void ApplyFlip() override;
  // The working start of the kinds with a sign: the sign's group, a clear area, the sign, and
  // the repeating step while there is stock.
  void StartWorking();
  void RestartSteps();
  // Sizes and places the area sprite; a negative alpha keeps the current one.
  void PlaceArea(float alpha);
  void AreaAlpha(float alpha);
  float CurrentAreaAlpha() const;
  // Fades the area, or the sign's group, by `perSecond` this frame.
  void FadeArea(float perSecond);
  void FadeSign(float perSecond);
  void SignAlpha(float alpha);
  // Counts frame time toward the next step while there is stock; whether a step is due now.
  bool StepDue();
  // Flip of the area kinds: mirrors, turns the area, places it (its alpha as given).
  void TurnArea(float alpha);
  // The record's integers after the name: value, x * 100, y * 100.
  std::vector<int32_t> RecordHead() const;
  // Restores name, value, position and amount from a record with a name and at least `minimum`
  // integers, when they and the direction at `dirAt` and the flag after it (where the record is
  // that long) lie in their domains; else the object keeps its defaults.
  bool RestoreHead(const StoreDataClass& storeData, size_t minimum, size_t dirAt);
  // The mirroring flag kept as the record's last integer, when the record is that long.
  void RestoreFlipAt(const StoreDataClass& storeData, size_t index);
};

}  // namespace pondaro
