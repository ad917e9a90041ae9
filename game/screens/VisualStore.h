#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/SellItem.h"
#include "game/farm/MultiVisualConfig.h"
#include "game/farm/VisualConfigList.h"
#include "game/screens/StoreControl.h"

namespace pondaro {

// The wardrobe: the looks of one category as tiles priced in the wardrobe's currency, and the
// looks the farmer wears, drawn again from the user data when it starts.
class VisualStore : public engine::Component {
 public:
  using VisualType = VisualConfigList::VisualType;

  bool allUnlock = false;
  engine::Ref<engine::GameObject> displayContainer;
  engine::Ref<engine::GameObject> rect;
  VisualType type = VisualType::Hat;
  std::vector<engine::AssetRef<VisualConfigList>> configs;
  std::vector<engine::AssetRef<VisualConfigList>> activeConfigs;
  // Its amount and currency apply to every look; item and price come from the look.
  pondaro::SellItem sellitem;
  engine::Ref<engine::GameObject> itemPrefab;
  // [0] the farmer's own holder; [1] the holder whose worn looks are saved; more are drawn too.
  std::vector<engine::Ref<MultiVisualConfig>> farmerVisual;
  engine::Ref<engine::Text> coins;
  // The Inventory store that the tiles buy through; made when none is authored.
  engine::Ref<StoreControl> store;

  template <class V>
  void fields(V& v) {
    v("allUnlock", allUnlock);
    v("displayContainer", displayContainer);
    v("rect", rect);
    v("sellitem", sellitem);
    v("itemPrefab", itemPrefab);
    v("farmerVisual", farmerVisual);
    v("coins", coins);
    v("store", store);
  }

  bool AllUnlock() const { return allUnlock; }
  const std::vector<engine::Ref<MultiVisualConfig>>& FarmerVisual() const { return farmerVisual; }
  StoreControl* Store() const { return store.get(); }

  void GetSellVisuals(const std::string& path);
  void SetType(const std::string& newType);
  void SetActiveSet();
  void GetItemDisplays();
  void LoadCurrentVisual();
  void UpdateCoins();
  // Draws the look on every holder, each holder once.
  void DrawOnHolders(const VisualConfigList& look);
  // The holder whose worn looks are saved.
  MultiVisualConfig* SavedHolder() const;

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void onDestroy() override;

 private:
  void MakeStore();
  void TakeFarmer();
  void AddTile(const engine::AssetRef<VisualConfigList>& look);
};

}  // namespace pondaro
