/*
 * Loads the looks that have an item, offers them in the wardrobe's store and shows one category at
 * a time as tiles. SetType picks the category, SetActiveSet filters configs into activeConfigs,
 * and GetItemDisplays rebuilds the tiles from that list. awake provides the store before start
 * fills it, and start runs TakeFarmer before LoadCurrentVisual because the saved looks are drawn
 * on the holders in farmerVisual.
 */
#include "game/screens/VisualStore.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/persistence/DataBaseManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/ItemDressUIDisplay.h"

namespace pondaro {

namespace {

// Names must match exactly and the rest fall to Cloth: "Hat" gives Hat, but "hat" gives Cloth.
VisualConfigList::VisualType TypeOf(const std::string& name) {
  using T = VisualConfigList::VisualType;
  if (name == "Hat") return T::Hat;
  if (name == "Glove") return T::Gloves;
  if (name == "Hair") return T::Hair;
  if (name == "HairColor") return T::Haircolor;
  if (name == "Color") return T::Color;
  return T::Cloth;
}

}  // namespace

void VisualStore::awake() { MakeStore(); }

void VisualStore::MakeStore() {
  // An authored store is kept as it is; the type and titles below are set only on one made here.
  if (store) return;
  StoreControl* made = gameObject().addComponent<StoreControl>();
  made->StoreType = StoreControl::Selltype::Inventory;
  made->storeName = "Wardrobe";
  made->storeTitle = "Wardrobe";
  store = made;
}

void VisualStore::onEnable() {
  // Tiles buy from the current store; while the wardrobe shows, that is its own Inventory store.
  if (store) GameManager::store = store.get();
}

void VisualStore::start() {
  GetSellVisuals("VisualConfigs");
  SetType("Hat");
  TakeFarmer();
  if (EventManager* hub = EventManager::main.get()) {
    engine::log::info(hub->name());
    hub->onUpdatetxt.add(this, &VisualStore::UpdateCoins);
  }
  LoadCurrentVisual();
  UpdateCoins();
}

void VisualStore::onDestroy() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->onUpdatetxt.remove(this, &VisualStore::UpdateCoins);
  }
}

// The farmer's own holder replaces [0] but fills [1] only when that is unset: an empty list
// becomes {own, own}, an authored {a, b} becomes {own, b}. Without a farmer the authored entries
// stay, and the list still ends up with at least two.
void VisualStore::TakeFarmer() {
  PlayerControl* farmer = GameManager::farmer.get();
  MultiVisualConfig* own = farmer ? farmer->getComponent<MultiVisualConfig>() : nullptr;
  if (farmerVisual.empty()) farmerVisual.emplace_back();
  if (own != nullptr) farmerVisual[0] = own;
  // Without an authored holder of the saved looks, the farmer's own list is the one saved.
  if (farmerVisual.size() < 2) farmerVisual.emplace_back();
  if (!farmerVisual[1]) farmerVisual[1] = own;
}

// Adds to configs and to the store's offers without clearing either, so call it once per path.
void VisualStore::GetSellVisuals(const std::string& path) {
  for (const auto& look : engine::loadAll<VisualConfigList>(path)) {
    // Looks that no item sells (the animals' parts) are not the wardrobe's.
    if (!look->item) continue;
    configs.emplace_back(look, look->path());
    if (StoreControl* shop = store.get()) {
      pondaro::SellItem offer = sellitem;
      offer.item = look->item;
      offer.price = look->item->value;
      shop->sellItems.push_back(offer);
    }
  }
}

void VisualStore::SetType(const std::string& newType) {
  type = TypeOf(newType);
  SetActiveSet();
}

void VisualStore::SetActiveSet() {
  activeConfigs.clear();
  for (const auto& look : configs) {
    if (look.get() != nullptr && look->type == type) activeConfigs.push_back(look);
  }
  GetItemDisplays();
}

void VisualStore::GetItemDisplays() {
  engine::GameObject* list = rect.get();
  if (list != nullptr) {
    for (engine::Transform* child : list->transform().children()) {
      child->gameObject().setActive(false);
      world().destroy(&child->gameObject());
    }
  }
  // Tested after the old tiles are removed, so a missing container or prefab leaves the list
  // empty. The tiles go under rect; displayContainer only has to be set.
  if (!displayContainer || list == nullptr || !itemPrefab) return;
  for (const auto& look : activeConfigs) AddTile(look);
}

// Uses rect and itemPrefab without a test of its own; GetItemDisplays has tested both.
void VisualStore::AddTile(const engine::AssetRef<VisualConfigList>& look) {
  engine::GameObject* made = world().instantiate(*itemPrefab, &rect->transform());
  auto* tile = made->getComponent<ItemDressUIDisplay>();
  const ItemObj* item = look->item.get();
  if (tile == nullptr || item == nullptr) return;
  engine::Color tint{1, 1, 1, 1};
  // Only looks with "Color" in their name tint the icon, by their first config's sColor; the
  // others pass white.
  if (look->name().find("Color") != std::string::npos && !look->configs.empty()) {
    tint = look->configs.front().sColor;
  }
  const ItemObj* currency = sellitem.currency.get();
  tile->CustomSetDisplay(item->name(), item->icon, tint,
                         currency ? currency->icon : engine::AssetRef<engine::Sprite>(),
                         item->value);
  made->setActive(true);
  tile->SetVisualConfigList(this, look);
}

void VisualStore::DrawOnHolders(const VisualConfigList& look) {
  std::vector<MultiVisualConfig*> drawn;
  for (const auto& holder : farmerVisual) {
    MultiVisualConfig* h = holder.get();
    // One holder may be listed twice, as in the {own, own} that TakeFarmer makes; comparing
    // pointers lets SetConfig run on it once.
    if (h == nullptr || std::find(drawn.begin(), drawn.end(), h) != drawn.end()) continue;
    h->SetConfig(&look);
    drawn.push_back(h);
  }
}

MultiVisualConfig* VisualStore::SavedHolder() const {
  return farmerVisual.size() > 1 ? farmerVisual[1].get() : nullptr;
}

void VisualStore::LoadCurrentVisual() {
  UserManager* user = UserManager::main.get();
  if (user == nullptr) return;
  // A reference, not a copy: assigning to it below changes the list that the user data hands out,
  // before SaveData runs.
  std::vector<std::string>& saved = user->UserData().CurrentCosmetics();
  if (saved.empty()) {
    // With nothing saved yet, the looks the farmer already wears become the saved list.
    if (const MultiVisualConfig* own = farmerVisual.empty() ? nullptr : farmerVisual[0].get()) {
      saved = own->GetCurrentVisualIds();
      user->SaveData();
    }
  }
  const DataBaseManager* database = DataBaseManager::main.get();
  if (database == nullptr) return;
  MultiVisualConfig* kept = SavedHolder();
  // Loops over a copy, so a change to the saved list while the looks are drawn cannot upset the
  // loop. Ids that the database does not find are passed over.
  for (const std::string& id : std::vector<std::string>(saved)) {
    VisualConfigList* look = database->Find(id);
    if (look == nullptr) continue;
    DrawOnHolders(*look);
    // Entered in the saved holder's list too, so that the next purchase keeps it.
    if (kept != nullptr) {
      kept->AddConfigData(engine::AssetRef<VisualConfigList>(
          std::shared_ptr<VisualConfigList>(database->VisualConfigLists().at(id)), look->path()));
    }
  }
}

void VisualStore::UpdateCoins() {
  engine::Text* label = coins.get();
  UserManager* user = UserManager::main.get();
  if (label == nullptr || user == nullptr) return;
  const UserManager::Item* wallet = user->GetItemByName("Coins", false);
  // Without a "Coins" item the label shows 0.
  label->setText(std::to_string(wallet ? wallet->amount : 0));
}

ENGINE_REGISTER_COMPONENT(VisualStore, "VisualStore") {
  b.op("SetType", &VisualStore::SetType);
  b.op("UpdateCoins", &VisualStore::UpdateCoins);
}

}  // namespace pondaro
