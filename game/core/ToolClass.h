#pragma once

#include <string_view>

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "engine/content/EnumNames.h"
#include "engine/render/Sprite.h"
#include "game/core/ItemObj.h"

namespace pondaro {

// A tool the farmer can hold, with its wear. Its asset name is shown as the tool's name.
class ToolClass : public engine::Definition<ToolClass> {
 public:
  enum class tools { hand, cut, plow, plant, water, build, pickup, poop, non };

  int id = 0;
  // Carries the strength between runs (its amount) and stands for the tool with its icon.
  engine::AssetRef<ItemObj> toolItem;
  engine::AssetRef<engine::Sprite> toolSprite;
  tools toolType = tools::hand;
  bool decay = false;
  float strength = 0;
  float topStrength = 0;
  float maxStrength = 0;
  float fuel = 0;
  float topfuel = 0;
  float maxFuel = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("toolItem", toolItem);
    v("toolSprite", toolSprite);
    v("toolType", toolType);
    v("decay", decay);
    v("strength", strength);
    v("topStrength", topStrength);
    v("maxStrength", maxStrength);
    v("fuel", fuel);
    v("topfuel", topfuel);
    v("maxFuel", maxFuel);
  }

  // Changes the strength by `value` (negative wears, positive repairs) when the tool decays,
  // within [0, topStrength]; a tool left at 0 or less announces that it is broken.
  void Decay(float value);
  bool IsFull() const { return strength >= topStrength; }

  // The kind's name as farm objects receive it ("cut", "plow", "water", ...).
  static std::string_view ToolName(tools kind);

 private:
  void Broken();
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::ToolClass::tools, "hand", "cut", "plow", "plant", "water", "build",
                  "pickup", "poop", "non");
