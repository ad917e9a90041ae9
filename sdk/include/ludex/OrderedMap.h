#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace ludex {

// A map from text to V that keeps its entries in insertion order, as the SDK's files and the
// "first gift token" rule need. Lookups are linear: the SDK's maps hold a handful of entries.
template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  V* find(std::string_view key) {
    auto it = locate(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Replaces the value in place, or appends a new entry.
  V& set(const std::string& key, V value) {
    if (V* existing = find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }
  V& operator[](const std::string& key) {
    if (V* existing = find(key)) return *existing;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  bool erase(std::string_view key) {
    auto it = locate(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  iterator locate(std::string_view key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& e) { return e.first == key; });
  }

  std::vector<Entry> entries_;
};

// A JSON object, members in entry order.
template <class V>
engine::Json toJsonValue(const OrderedMap<V>& map) {
  engine::Json object = engine::Json::object();
  for (const auto& [key, value] : map) object[key] = engine::toJson(value);
  return object;
}

// Takes every member of an object; a member of the wrong kind keeps what could be read of it.
template <class V>
bool fromJsonValue(const engine::Json& json, OrderedMap<V>& map) {
  if (!json.is_object()) return false;
  OrderedMap<V> result;
  for (const auto& [key, member] : json.items()) {
    V value{};
    engine::fromJson(member, value);
    result.set(key, std::move(value));
  }
  map = std::move(result);
  return true;
}

}  // namespace ludex
