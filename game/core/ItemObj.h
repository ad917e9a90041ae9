#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "engine/content/EnumNames.h"
#include "engine/render/Sprite.h"
#include "game/core/IStoreable.h"

namespace pondaro {

// Everything that can be owned, counted, bought or sold. Its asset name is the item's name.
class ItemObj : public engine::Definition<ItemObj>, public IStoreable {
 public:
  enum class types { non, seed, tool, crop, furniture, cosmetics, animal };

  types type = types::non;
  // The index in the inventory list, assigned at load.
  int id = 0;
  // The count kept in the inventory file; for a tool's item, the tool's strength.
  int amount = 0;
  int value = 0;
  bool unlock = false;
  engine::AssetRef<engine::Sprite> icon;
  engine::AssetRef<engine::Sprite> dropSprite;
  bool dropMove = false;

  template <class V>
  void fields(V& v) {
    v("type", type);
    v("id", id);
    v("amount", amount);
    v("value", value);
    v("unlock", unlock);
    v("icon", icon);
    v("dropSprite", dropSprite);
    v("dropMove", dropMove);
  }

  // [id, amount, locked] with locked 0 when unlocked.
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  // Items are not updated with the farm; calling this is a programming error.
  void callUpdate() override;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::ItemObj::types, "non", "seed", "tool", "crop", "furniture", "cosmetics",
                  "animal");
