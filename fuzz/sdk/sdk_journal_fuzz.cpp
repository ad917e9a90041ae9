// The queue journal "network.lx.journal": replaying it never fails badly, leaves the index and
// the list naming the same records, and replaying it once more leaves the same records (a kill
// between writing the snapshot and emptying the journal replays it onto a queue that holds it
// already).
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/json/JsonRecord.h"
#include "sdk/core/LudexNetworkDatabase.h"
#include "sdk/core/LudexQueueJournal.h"

namespace {

bool known(ludex::ID_STATUS status) {
  return status >= ludex::ID_STATUS::READY && status <= ludex::ID_STATUS::DELETE;
}

void check(const ludex::LudexNetworkDatabase& db) {
  if (db.dictionary.size() != db.queue.size()) std::abort();
  for (const auto& record : db.queue) {
    const auto found = db.dictionary.find(record->rowId);
    if (found == db.dictionary.end() || found->second != record) std::abort();
    if (!known(record->status) || record->idempotencyKey.empty()) std::abort();
    if (record->rowId > db.requestId) std::abort();
  }
}

// The records by row id and the counter. Not compared: the order of a row id that a journal
// removes and queues again, and the key a record without one is given (the writer never writes
// either: row ids are issued again only after the counter wraps, and every record has its key).
std::string records(const ludex::LudexNetworkDatabase& db) {
  std::map<int32_t, std::string> byRow;
  for (const auto& record : db.queue) {
    ludex::LudexNetworkObject copy = *record;
    copy.idempotencyKey.clear();
    byRow[record->rowId] = engine::dumpJson(engine::toJson(copy));
  }
  std::string text = std::to_string(db.requestId);
  for (const auto& [rowId, record] : byRow) text += "\n" + record;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string journal(reinterpret_cast<const char*>(data), size);
  ludex::LudexNetworkDatabase db;
  size_t faults = 0;
  ludex::LudexQueueJournal::replay(journal, db, &faults);
  check(db);
  const std::string once = records(db);
  ludex::LudexQueueJournal::replay(journal, db, nullptr);
  check(db);
  if (records(db) != once) std::abort();
  return 0;
}
