#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Ref.h"
#include "game/farm/DecoClass.h"

namespace pondaro {

class CropControl;

// A placeable that works a square of crop plots on one of its sides (poop boxes, seed bags,
// sprinklers): the square of side `range` centred at the position + range × Direction(areaDir),
// shown by the `area` sprite while edited or just turned. Turning it mirrors its first child and
// moves the area to the next side.
class AreaDeco : public DecoClass {
 public:
  float range = 1;
  engine::Ref<engine::SpriteRenderer> area;
  dir areaDir = dir::down;
  engine::Color areaColor{1, 1, 1, 1};

  template <class V>
  void fields(V& v) {
    DecoClass::fields(v);
    v("range", range);
    v("area", area);
    v("areaDir", areaDir);
    v("areaColor", areaColor);
  }

  engine::Vec3 AreaCenter() const;
  // Crop plots whose shapes lie in the area, in the physics' stable order, each once.
  std::vector<CropControl*> CropsInArea();
  void Flip() override;

 protected:
  void ApplyFlip() override;
  // Sizes and places the area sprite; a negative alpha keeps the current one.
  void PlaceArea(float alpha);
  void AreaAlpha(float alpha);
  float CurrentAreaAlpha() const;
  // Fades the area by `perSecond` this frame.
  void FadeArea(float perSecond);
  // Flip of the area kinds: mirrors, turns the area, places it (its alpha as given).
  void TurnArea(float alpha);
  // The record's integers after the name: value, x * 100, y * 100.
  std::vector<int32_t> RecordHead() const;
  // Restores name, value and position from a record with a name and at least `minimum` integers.
  bool RestoreHead(const StoreDataClass& storeData, size_t minimum);
  // The mirroring flag kept as the record's last integer, when the record is that long.
  void RestoreFlipAt(const StoreDataClass& storeData, size_t index);
};

}  // namespace pondaro
