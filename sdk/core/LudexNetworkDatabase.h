#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/json/Json.h"
#include "sdk/core/LudexNetworkObject.h"

namespace ludex {

// The request queue as the file "network.lx" holds it: an index by row id and the list in queue
// order, both of the same records, and the last row id issued.
class LudexNetworkDatabase {
 public:
  using Record = std::shared_ptr<LudexNetworkObject>;

  std::unordered_map<int32_t, Record> dictionary;
  std::vector<Record> queue;
  int32_t requestId = 0;

  // The compact JSON of the file: each record written once and used in both places.
  std::string text() const;
  // The index is rebuilt from the list, so both name the records that the passes send.
  // Nullopt when the JSON is not a database; `faults` tells what was skipped.
  static std::optional<LudexNetworkDatabase> fromJson(const engine::Json& json,
                                                      std::string* faults = nullptr);

  // Makes a record read from a file fit to queue: an unknown status (which no pass would ever
  // end) becomes DELETE, a record of an earlier version gets its idempotency key. False when the
  // status had to be changed.
  static bool repair(LudexNetworkObject& record);

  // File content: Base64 of the compact JSON.
  std::string encode() const;
  static std::optional<LudexNetworkDatabase> decode(const std::string& fileText,
                                                    std::string* faults = nullptr);
};

}  // namespace ludex
