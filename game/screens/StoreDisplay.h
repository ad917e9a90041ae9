#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/SellItem.h"
#include "game/screens/ItemUIDisplay.h"
#include "game/screens/PopupClass.h"
#include "game/screens/StoreControl.h"

namespace pondaro {

// The list of a store inside its popup: title, sold count, one tile per unlocked offer, then one
// locked placeholder per locked offer, and a single-offer view stepped with arrows. It fills
// itself each time the popup shows it, from its own store or the one that opened.
class StoreDisplay : public engine::Component {
 public:
  engine::Ref<engine::Text> storeTitle;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Image> priceIcon;
  engine::Ref<engine::Text> itemLimit;
  engine::Ref<engine::GameObject> arrows;
  engine::Ref<engine::GameObject> displayContainer;
  engine::Ref<ItemUIDisplay> mainDisplay;
  engine::Ref<PopupClass> menu;
  int itemId = 0;
  int currentMaxId = 0;
  int maxDisplay = 0;
  engine::Ref<StoreControl> store;
  engine::Ref<StoreControl> petsStore;
  std::vector<engine::Ref<ItemUIDisplay>> itemDisplays;
  engine::Ref<engine::ScrollRect> scrollRect;

  template <class V>
  void fields(V& v) {
    v("storeTitle", storeTitle);
    v("price", price);
    v("priceIcon", priceIcon);
    v("itemLimit", itemLimit);
    v("arrows", arrows);
    v("displayContainer", displayContainer);
    v("mainDisplay", mainDisplay);
    v("menu", menu);
    v("store", store);
    v("petsStore", petsStore);
    v("scrollRect", scrollRect);
  }

  engine::ScrollRect* ScrollRect() const { return scrollRect.get(); }

  void SetStore();
  void UpdateInfo();
  void NextItem();
  void PrevItem();
  void SetDisplay(ItemUIDisplay* itemDisplay, const SellItem* newSellItem);

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void onDestroy() override;

 private:
  void TakeStore();
  void ShowMain();
  void ClearTiles(engine::Transform& parent);
  ItemUIDisplay* NewTile(StoreControl& shop, engine::Transform& parent);

  // The store authored on the display, kept apart from the one it shows now.
  engine::Ref<StoreControl> authored_;
};

}  // namespace pondaro
