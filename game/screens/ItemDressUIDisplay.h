#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/farm/VisualConfigList.h"
#include "game/screens/ItemUIDisplay.h"

namespace pondaro {

class VisualStore;

// A wardrobe tile: buys its look once for the wardrobe's currency, then puts it on the farmer
// (owned looks are put on again without a charge).
class ItemDressUIDisplay : public ItemUIDisplay {
 public:
  engine::Ref<VisualStore> visualStore;
  engine::AssetRef<VisualConfigList> visualConfigList;

  template <class V>
  void fields(V& v) {
    ItemUIDisplay::fields(v);
    v("visualConfigList", visualConfigList);
  }

  void SetVisualConfigList(VisualStore* store, const engine::AssetRef<VisualConfigList>& look);
  void SellItem() override;

 private:
  bool Unlocked() const;
  // Charges the look through the wardrobe's store; true once the player owns it.
  bool Buy();
  void PutOn();
};

}  // namespace pondaro
