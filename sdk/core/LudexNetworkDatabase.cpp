#include "sdk/core/LudexNetworkDatabase.h"

#include <algorithm>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/util/Text.h"

namespace ludex {
namespace {

bool knownStatus(ID_STATUS status) {
  const int n = static_cast<int>(status);
  return n >= static_cast<int>(ID_STATUS::READY) && n <= static_cast<int>(ID_STATUS::DELETE);
}

void addFault(std::string& faults, const std::string& fault) {
  if (!faults.empty()) faults += "; ";
  faults += fault;
}

// A record of the list, or null when the element is not one.
LudexNetworkDatabase::Record readRecord(const engine::Json& element, size_t index,
                                        std::string& faults) {
  if (!element.is_object()) {
    addFault(faults, "queue[" + std::to_string(index) + "] is not a record");
    return nullptr;
  }
  auto record = std::make_shared<LudexNetworkObject>();
  std::string error;
  if (!engine::fromJson(element, *record, &error)) {
    addFault(faults, "queue[" + std::to_string(index) + "]: " + error);
  }
  if (!knownStatus(record->status)) {
    // A status no pass knows would keep the record for ever.
    addFault(faults, "queue[" + std::to_string(index) + "] has an unknown status");
    record->status = ID_STATUS::DELETE;
  }
  return record;
}

}  // namespace

engine::Json LudexNetworkDatabase::toJson() const {
  engine::Json index = engine::Json::object();
  engine::Json list = engine::Json::array();
  for (const Record& record : queue) {
    engine::Json json = engine::toJson(*record);
    index[std::to_string(record->rowId)] = json;
    list.push_back(std::move(json));
  }
  engine::Json out = engine::Json::object();
  out["dictionary"] = std::move(index);
  out["queue"] = std::move(list);
  out["requestId"] = requestId;
  return out;
}

std::optional<LudexNetworkDatabase> LudexNetworkDatabase::fromJson(const engine::Json& json,
                                                                   std::string* faults) {
  if (!json.is_object()) return std::nullopt;
  std::string found;
  LudexNetworkDatabase db;
  const auto list = json.find("queue");
  if (list != json.end() && list->is_array()) {
    for (size_t i = 0; i < list->size(); ++i) {
      Record record = readRecord((*list)[i], i, found);
      if (!record) continue;
      if (!db.dictionary.emplace(record->rowId, record).second) {
        addFault(found, "row id " + std::to_string(record->rowId) + " appears twice");
        record->status = ID_STATUS::DELETE;
      }
      db.queue.push_back(std::move(record));
    }
  } else if (list != json.end()) {
    addFault(found, "queue is not a list");
  }
  const auto id = json.find("requestId");
  if (id != json.end() && id->is_number_integer()) {
    db.requestId = static_cast<int32_t>(std::clamp<int64_t>(id->get<int64_t>(), 0, INT32_MAX));
  } else if (id != json.end()) {
    addFault(found, "requestId is not a number");
  }
  // New row ids must stay unique even when the counter was lost.
  for (const Record& record : db.queue) db.requestId = std::max(db.requestId, record->rowId);
  if (faults) *faults = found;
  return db;
}

std::string LudexNetworkDatabase::encode() const {
  return engine::crypto::base64Encode(engine::dumpJson(toJson()));
}

std::optional<LudexNetworkDatabase> LudexNetworkDatabase::decode(const std::string& fileText,
                                                                 std::string* faults) {
  const auto bytes = engine::crypto::base64Decode(engine::text::trim(fileText));
  if (!bytes) {
    if (faults) *faults = "not Base64";
    return std::nullopt;
  }
  std::string error;
  const auto json = engine::parseJson(*bytes, &error);
  if (!json || !json->is_object()) {
    if (faults) *faults = json ? "not a JSON object" : error;
    return std::nullopt;
  }
  return fromJson(*json, faults);
}

}  // namespace ludex
