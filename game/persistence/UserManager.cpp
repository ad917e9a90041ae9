/*
 * Keeps the player's item entries in two places that share the same objects: userData.itemsList,
 * which is what gets saved, and the items map, which finds an entry by id. LoadData reads the
 * stored text, drops bad entries, rebuilds the map and writes the result back. AddEntry puts a new
 * entry in both places. UpdateItem saves by itself, while a change made through a returned pointer
 * waits for the next SaveData, which the onSaveData event also triggers.
 */
#include "game/persistence/UserManager.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "engine/json/JsonRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/ItemObj.h"
#include "game/persistence/RecordCheck.h"

namespace pondaro {

engine::Ref<UserManager> UserManager::main;
const std::string UserManager::keyUserData = "UserData";

namespace {

// Keeps an unreadable record under a key of its own, so that the next save cannot lose it.
void keepAside(const std::string& key, const std::string& text, const std::string& fault) {
  // The time in seconds is part of the key, so that records set aside at different times do not
  // replace each other.
  const std::string aside =
      key + ".bad-" + std::to_string(engine::DateTime::utcNow().toUnixSeconds());
  engine::prefs().setString(aside, text);
  engine::log::error("\"" + key + "\" is unreadable (" + fault + "); kept as \"" + aside +
                     "\", starting a new record");
}

}  // namespace

// A null entry is written as JSON null, which fromJsonValue refuses because it is not an object.
engine::Json toJsonValue(const std::shared_ptr<UserManager::Item>& item) {
  return item ? engine::toJson(*item) : engine::Json(nullptr);
}

bool fromJsonValue(const engine::Json& json, std::shared_ptr<UserManager::Item>& out) {
  // The entry is read into a fresh object, so `out` keeps its old value when reading fails.
  auto item = std::make_shared<UserManager::Item>();
  if (!json.is_object() || !engine::fromJson(json, *item)) return false;
  out = std::move(item);
  return true;
}

UserManager::Item::Item(const ItemObj& itemObj) : name(itemObj.name()), id(itemObj.id) {}

void UserManager::Item::SetAmount(int add) {
  // The sum of two ints always fits in 64 bits, so it can be clamped afterwards: 2147483647 + 1
  // becomes 2147483648 and is cut back to 2147483647. A negative `add` takes away, and the count
  // may go below zero.
  const int64_t sum = static_cast<int64_t>(amount) + add;
  amount = static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void UserManager::Item::Unlock() {
  isUnlock = true;
  engine::log::info("Unlock " + name);
}

std::string UserManager::Serialize(const User& user) {
  return engine::dumpJson(engine::toJson(user));
}

void UserManager::awake() {
  if (!main) main = this;
  LoadData();
}

void UserManager::start() {
  // Without an event hub nothing is subscribed, and UpdateItem still saves its own changes.
  if (EventManager* hub = EventManager::main.get())
    hub->onSaveData.add(this, &UserManager::SaveData);
}

void UserManager::LoadData() {
  engine::log::info("Load DAtA");
  // Both places are reset together; otherwise the map would keep entries that the new list no
  // longer has.
  userData = User();
  items.clear();
  const std::string text = engine::prefs().getString(keyUserData);
  if (!text.empty()) {
    std::string fault;
    const std::optional<engine::Json> json = engine::parseJson(text, &fault);
    // Reading goes into a local record, so a text that fails halfway leaves userData at its
    // defaults.
    User loaded;
    if (json && !json->is_object()) fault = "not an object";
    if (json && json->is_object() && engine::fromJson(*json, loaded, &fault)) {
      userData = std::move(loaded);
    } else {
      keepAside(keyUserData, text, fault);
    }
  }
  // This must come before the indexing, which dereferences each entry and therefore cannot meet a
  // null one.
  DropEntriesOutOfDomain();
  for (const auto& item : userData.itemsList) Index(item);
  // Writes the cleaned record back at once. A text that could not be read has already been copied
  // to its own key by now.
  SaveData();
}

void UserManager::DropEntriesOutOfDomain() {
  // Captured by reference, so the ids survive any copying of the predicate inside the algorithm.
  // With ids 5, -1, 5 the first entry stays, the second fails the range, and the third fails
  // because 5 is already in the set.
  std::unordered_set<int> seen;
  std::erase_if(userData.itemsList, [&](const std::shared_ptr<Item>& item) {
    if (!item) return true;
    RecordCheck check("entry \"" + item->name + "\" of " + keyUserData);
    check.range("id", item->id, 0, RecordCheck::kCountLimit);
    if (check) {
      check.require("id", seen.insert(item->id).second,
                    std::to_string(item->id) + " belongs to an earlier entry");
    }
    return !check;
  });
}

void UserManager::SaveData() { engine::prefs().setString(keyUserData, Serialize(userData)); }

// An id that is already in the map keeps its first entry; try_emplace does not replace it.
void UserManager::Index(const std::shared_ptr<Item>& item) { items.try_emplace(item->id, item); }

// Compares the pointers, not just the ids: a list entry counts only if the map holds that very
// object. The entry must not be null.
bool UserManager::IsIndexed(const std::shared_ptr<Item>& item) const {
  const auto it = items.find(item->id);
  return it != items.end() && it->second == item;
}

// The returned pointer stays valid while the list grows, since the entry lives on the heap and
// only shared pointers move. LoadData releases the entries, so a pointer should not be kept across
// it.
UserManager::Item* UserManager::AddEntry(const ItemObj& itemObj) {
  auto item = std::make_shared<Item>(itemObj);
  userData.itemsList.push_back(item);
  Index(item);
  return item.get();
}

void UserManager::UpdateItem(const ItemObj* itemObj, int amount) {
  if (itemObj == nullptr) return;
  Item* item = nullptr;
  if (const auto it = items.find(itemObj->id); it != items.end()) {
    item = it->second.get();
  } else {
    engine::log::info("Add " + itemObj->name() + std::to_string(amount));
    item = AddEntry(*itemObj);
  }
  item->SetAmount(amount);
  SaveData();
}

UserManager::Item* UserManager::GetItem(const ItemObj* itemObj) {
  if (itemObj == nullptr) return nullptr;
  if (const auto it = items.find(itemObj->id); it != items.end()) return it->second.get();
  engine::log::info("Item doesn't exis " + itemObj->name() + "id " + std::to_string(itemObj->id));
  return AddEntry(*itemObj);
}

UserManager::Item* UserManager::GetItem(int id) {
  if (const auto it = items.find(id); it != items.end()) return it->second.get();
  // An id alone gives no name for a new entry, so nothing is created here, unlike in the overload
  // that takes an ItemObj.
  engine::log::info("Item doesn't exis " + gameObject().name() + "id " + std::to_string(id));
  return nullptr;
}

UserManager::Item* UserManager::GetItemByName(const std::string& itemName, bool contains) {
  engine::log::info("user check item: " + itemName);
  for (const auto& item : userData.itemsList) {
    // Passes over list entries that a lookup by id would not return, so both ways of searching
    // agree.
    if (!IsIndexed(item)) continue;
    // The comparison is case-sensitive, and the first match in list order wins. With `contains`,
    // "Egg" also finds "GoldenEgg" if that comes first.
    const bool match =
        contains ? item->name.find(itemName) != std::string::npos : item->name == itemName;
    if (match) {
      engine::log::info("user get item: " + item->name + " / " + itemName);
      return item.get();
    }
  }
  return nullptr;
}

ENGINE_REGISTER_COMPONENT(UserManager, "UserManager") { b.op("SaveData", &UserManager::SaveData); }

}  // namespace pondaro
