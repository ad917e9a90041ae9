#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

class ItemObj;

// The player's wallet: a count and an unlocked flag for every item ever held, and the looks the
// farmer wears. The whole record is one compact JSON text under "UserData".
class UserManager : public engine::Component {
 public:
  class Item {
   public:
    Item() = default;
    explicit Item(const ItemObj& itemObj);

    std::string name;
    int id = 0;
    int amount = 0;
    bool isUnlock = false;

    template <class V>
    void fields(V& v) {
      v("name", name);
      v("id", id);
      v("amount", amount);
      v("isUnlock", isUnlock);
    }

    int ItemId() const { return id; }
    int Amount() const { return amount; }
    bool IsUnlock() const { return isUnlock; }
    const std::string& GetName() const { return name; }
    void ForceAmount(int newAmount) { amount = newAmount; }
    // Adds to the count, which stops at the ends of its range instead of wrapping.
    void SetAmount(int add);
    void Unlock();
  };

  class User {
   public:
    std::vector<std::shared_ptr<Item>> itemsList;
    std::vector<std::string> currentCosmetics;

    template <class V>
    void fields(V& v) {
      v("itemsList", itemsList);
      v("currentCosmetics", currentCosmetics);
    }

    std::vector<std::shared_ptr<Item>>& ItemsList() { return itemsList; }
    std::vector<std::string>& CurrentCosmetics() { return currentCosmetics; }
    void SetCosmeticsIds(std::vector<std::string> ids) { currentCosmetics = std::move(ids); }
  };

  static engine::Ref<UserManager> main;
  static const std::string keyUserData;

  User userData;
  std::unordered_map<int, std::shared_ptr<Item>> items;

  template <class V>
  void fields(V&) {}

  // Adds `amount` to the count of the item (creating its entry), then saves.
  void UpdateItem(const ItemObj* itemObj, int amount);
  // The entry of the item, created (count 0, locked, not saved) when missing.
  Item* GetItem(const ItemObj* itemObj);
  Item* GetItem(int id);
  Item* GetItemByName(const std::string& itemName, bool contains);
  void SaveData();
  void LoadData();
  User& GetUserData() { return userData; }
  User& UserData() { return userData; }

  // The stored form of a record: compact JSON, keys in field order.
  static std::string Serialize(const User& user);

 protected:
  void awake() override;
  // Amounts changed without a save (the console's coins, the start-up gift) must not be lost.
  void start() override;

 private:
  // Entries whose id is no item number, or the number of an earlier entry, are dropped (one log
  // line each): the item then reads as never held.
  void DropEntriesOutOfDomain();
  Item* AddEntry(const ItemObj& itemObj);
  void Index(const std::shared_ptr<Item>& item);
  bool IsIndexed(const std::shared_ptr<Item>& item) const;
};

engine::Json toJsonValue(const std::shared_ptr<UserManager::Item>& item);
bool fromJsonValue(const engine::Json& json, std::shared_ptr<UserManager::Item>& out);

}  // namespace pondaro
