/*
 * Turns the request queue into the text of its file and back. Writing goes from the records
 * through text() to Base64 in encode(). Reading goes through decode(), which undoes the Base64 and
 * parses the JSON, to fromJson(), which takes the records from the list and builds the index from
 * them. An unreadable part costs only itself and is noted in one fault string; only text that is
 * not Base64 or not a JSON object yields no database.
 */
#include "sdk/core/LudexNetworkDatabase.h"

#include <algorithm>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/util/Text.h"

namespace ludex {
namespace {

// Relies on READY and DELETE being the lowest and highest values of the enum: a status outside
// them is turned into DELETE on reading.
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
  // A failed conversion is only reported; the record is kept and still goes through repair.
  if (!engine::fromJson(element, *record, &error)) {
    addFault(faults, "queue[" + std::to_string(index) + "]: " + error);
  }
  if (!LudexNetworkDatabase::repair(*record)) {
    addFault(faults, "queue[" + std::to_string(index) + "] has an unknown status");
  }
  return record;
}

}  // namespace

bool LudexNetworkDatabase::repair(LudexNetworkObject& record) {
  // Records of earlier versions get a key of their own the first time they are read.
  if (record.idempotencyKey.empty()) {
    record.idempotencyKey = engine::crypto::toHex(engine::crypto::randomBytes(16));
  }
  if (knownStatus(record.status)) return true;
  record.status = ID_STATUS::DELETE;
  return false;
}

std::string LudexNetworkDatabase::text() const {
  // Built as text: a JSON object with thousands of members would be searched once per member.
  std::vector<std::string> records;
  records.reserve(queue.size());
  // 64 covers the fixed parts and the counter. Each record's text goes in twice, and 16 covers its
  // longest index entry: an 11-character id, two quotes, a colon and two commas.
  size_t length = 64;
  for (const Record& record : queue) {
    records.push_back(engine::dumpJson(engine::toJson(*record)));
    length += 2 * records.back().size() + 16;
  }
  std::string out;
  out.reserve(length);
  out += R"({"dictionary":{)";
  std::unordered_set<int32_t> written;
  for (size_t i = 0; i < queue.size(); ++i) {
    // A row id the list holds twice is indexed by its first record, as reading does.
    if (!written.insert(queue[i]->rowId).second) continue;
    if (written.size() > 1) out += ',';
    out += '"';
    out += std::to_string(queue[i]->rowId);
    out += "\":";
    out += records[i];
  }
  // The list keeps repeated rows: ids 5, 7, 5 give two index members but three list entries.
  out += R"(},"queue":[)";
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out += ',';
    out += records[i];
  }
  out += R"(],"requestId":)";
  out += std::to_string(requestId);
  out += '}';
  return out;
}

// The file's "dictionary" is not read. A missing list or counter is no fault: {} gives an empty
// queue with requestId 0.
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
      // emplace leaves the first record in place, so a later one with the same id stays in the
      // list alone, marked DELETE.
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
    // Clamped while still 64 bits wide, before narrowing: -3 becomes 0 and 3000000000 becomes
    // 2147483647.
    db.requestId = static_cast<int32_t>(std::clamp<int64_t>(id->get<int64_t>(), 0, INT32_MAX));
  } else if (id != json.end()) {
    addFault(found, "requestId is not a number");
  }
  // New row ids must stay unique even when the counter was lost.
  for (const Record& record : db.queue) db.requestId = std::max(db.requestId, record->rowId);
  // Also assigned when nothing was found, so an empty string clears what the caller passed in.
  if (faults) *faults = found;
  return db;
}

std::string LudexNetworkDatabase::encode() const { return engine::crypto::base64Encode(text()); }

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
