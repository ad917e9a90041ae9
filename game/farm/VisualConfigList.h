#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "engine/content/EnumNames.h"
#include "game/core/ItemObj.h"
#include "game/farm/VisualConfig.h"

namespace pondaro {

// One look of a part of a character (a hat, a cloth, an animal's body), identified by its id.
class VisualConfigList : public engine::Definition<VisualConfigList> {
 public:
  enum class VisualType { Non, Color, Cloth, Hat, Hair, Gloves, Haircolor };
  enum class ConfigIgnore { Color, Position, Sprite, Active };

  std::string id;
  VisualType type = VisualType::Non;
  std::vector<ConfigIgnore> ignoreType;
  // The wardrobe item that sells this look.
  engine::AssetRef<ItemObj> item;
  std::vector<VisualConfig> configs;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("type", type);
    v("ignoreType", ignoreType);
    v("item", item);
    v("configs", configs);
  }

  const std::string& Id() const { return id; }
  bool CheckIgnore(ConfigIgnore ignore) const {
    return std::find(ignoreType.begin(), ignoreType.end(), ignore) != ignoreType.end();
  }
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::VisualConfigList::VisualType, "Non", "Color", "Cloth", "Hat", "Hair",
                  "Gloves", "Haircolor");
ENGINE_ENUM_NAMES(pondaro::VisualConfigList::ConfigIgnore, "Color", "Position", "Sprite", "Active");
