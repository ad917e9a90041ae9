#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SellItem.h"

namespace pondaro {

// One tile of a store list (and the single-offer view): name, icon, price and currency, or a
// lock over it. Tapping it buys its offer from the current store.
class ItemUIDisplay : public engine::Component {
 public:
  engine::Ref<engine::GameObject> itemLock;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemPrice;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Image> priceIcon;
  pondaro::SellItem displayItem;

  template <class V>
  void fields(V& v) {
    v("itemLock", itemLock);
    v("itemName", itemName);
    v("itemPrice", itemPrice);
    v("itemIcon", itemIcon);
    v("priceIcon", priceIcon);
    v("displayItem", displayItem);
  }

  int id() const { return id_; }
  void setId(int value) { id_ = value; }

  void SetDisplay(const pondaro::SellItem& newDisplayItem);
  void CustomSetDisplay(const std::string& newName,
                        const engine::AssetRef<engine::Sprite>& iconItem, engine::Color colorIcon,
                        const engine::AssetRef<engine::Sprite>& currencyIcon, int price);
  void Lock();
  void Unlock();
  virtual void SellItem();

 protected:
  // The price label's parent: the tile's price group.
  engine::GameObject* PriceGroup() const;
  static void Show(engine::Component* part, bool on);

 private:
  int id_ = 0;
};

}  // namespace pondaro
