/*
 * Keeps a persistent queue of signed JSON posts and sends them in the background. QueueRequest
 * adds a record; Update periodically picks the first ready one, sees that it is on disk and starts
 * a routine that signs, posts and waits. Complete then either holds the queue for a while or
 * passes the answer to the listener of the record's tag, whose result ends the record or marks it
 * for a retry. Changes are collected by touch and written by SaveIfChanged. One static state is
 * shared throughout, so a tag must be registered before requests are queued under it.
 */
#include "sdk/core/LudexNetwork.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <exception>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/runtime/Time.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Text.h"
#include "ludex/LudexTransport.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetworkDatabase.h"
#include "sdk/core/LudexQueueJournal.h"
#include "sdk/core/SigningTemplate.h"

namespace ludex {
namespace {

using Record = std::shared_ptr<LudexNetworkObject>;

// Nothing here is locked, so the queue functions must be called from one thread. Reset() replaces
// the contents in place, which keeps references to the state valid across it.
struct NetworkState {
  std::unordered_map<std::string, LudexNetwork::ResultListener> resultListeners;
  std::unordered_map<std::string, std::string> urls;
  bool paused = false;
  // A weak point of the chain by design of use: get() can yield null, and ProcessQueue then leaves
  // the record queued rather than sending it.
  engine::Ref<engine::Component> dispatcher;
  int isWorking = 0;
  int errorRetryCounter = 0;
  std::optional<LudexNetworkDatabase> queueDatabase;
  std::string appKey;
  std::string appSecret;
  LudexNetwork::RowReplaced rowReplaced;
  std::function<void()> unreachable;
  // Keyed by the whole body text, so a retry of the same body finds its template again.
  std::unordered_map<std::string, SigningTemplate> templates;
  double timeout = LudexNetwork::REQUEST_TIMEOUT_SECONDS;
  bool changed = false;
  // What changed since the frame's last save, for the journal.
  std::unordered_set<int32_t> dirty;
  // Row ids that left the queue since the last save. Without them a replay of the journal would
  // bring finished requests back.
  std::vector<int32_t> removed;
  std::unique_ptr<LudexQueueJournal> journal;
  // The journal ticket of each record's latest change: it is on disk once the writer is past it.
  std::unordered_map<int32_t, uint64_t> tickets;
  double backoffBase = LudexNetwork::BACKOFF_BASE_SECONDS;
  double backoffCap = LudexNetwork::BACKOFF_CAP_SECONDS;
  int failures = 0;  // retryable outcomes in a row
  std::chrono::steady_clock::time_point retryAt{};
  // Routines of an earlier Reset() must not touch the counters of this one.
  uint64_t generation = 0;
};

NetworkState& state() {
  static NetworkState s;
  return s;
}

// Loads the queue on first use, so callers need not run Initialize first. LoadQueue itself must
// not call this before it has set queueDatabase, or the two would recurse.
LudexNetworkDatabase& db() {
  NetworkState& s = state();
  if (!s.queueDatabase) LudexNetwork::LoadQueue();
  return *s.queueDatabase;
}

// A status outside the enum's name table is shown as its number instead of reading past the table.
std::string statusName(ID_STATUS status) {
  const auto names = engine::EnumNames<ID_STATUS>::names();
  const auto n = static_cast<size_t>(status);
  return n < names.size() ? std::string(names[n]) : std::to_string(n);
}

std::string id(int32_t rowId) { return std::to_string(rowId); }

// A record that is still queued (found by row id, whatever its status), or null.
Record indexed(int32_t rowId) {
  auto& index = db().dictionary;
  auto it = index.find(rowId);
  return it == index.end() ? nullptr : it->second;
}

// The record is to be written with the frame's save.
void touch(const Record& record) {
  state().dirty.insert(record->rowId);
  state().changed = true;
}

// Counts a sending routine in flight. When the routine is dropped before its completion ran (its
// owner destroyed) the count comes back down, so the queue never waits for a request that can no
// longer finish.
class InFlight {
 public:
  InFlight() : generation_(state().generation) { ++state().isWorking; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  ~InFlight() {
    // The generation check matters after Reset(): the new state starts counting at zero, and a
    // stale routine must not take away a count that belongs to a newer one.
    if (!finished_ && state().generation == generation_ && state().isWorking > 0) {
      --state().isWorking;
    }
  }
  // Hands the count over: from here on Complete, or RequestListener after it, takes isWorking
  // down, and the destructor must not do so a second time.
  void finish() { finished_ = true; }
  // False once the queue was reset under the routine.
  bool current() const { return state().generation == generation_; }

 private:
  uint64_t generation_;
  bool finished_ = false;
};

// Cancels an exchange whose routine is dropped, so it does not run on unseen.
class CancelOnDrop {
 public:
  explicit CancelOnDrop(std::shared_ptr<engine::HttpRequest> request)
      : request_(std::move(request)) {}
  CancelOnDrop(const CancelOnDrop&) = delete;
  CancelOnDrop& operator=(const CancelOnDrop&) = delete;
  ~CancelOnDrop() {
    // An exchange that ended normally is done by now and is left alone.
    if (request_ && !request_->done()) request_->cancel();
  }

 private:
  std::shared_ptr<engine::HttpRequest> request_;
};

std::string memberText(const engine::Json& value) {
  return value.is_string() ? value.get<std::string>() : engine::dumpJson(value);
}

bool hasDeviceKey(const std::shared_ptr<LudexNetworkData>& data) {
  return data && data->deviceKey && !data->deviceKey->empty();
}

// The request body names no device: the member is missing, null or empty.
bool bodyWithoutDeviceKey(const engine::Json& body) {
  // A member of another type, such as a number, counts as naming a device, since it is neither
  // null nor an empty string.
  auto it = body.find("device_key");
  if (it == body.end() || it->is_null()) return true;
  return it->is_string() && it->get<std::string>().empty();
}

std::string freshIdempotencyKey() { return engine::crypto::toHex(engine::crypto::randomBytes(16)); }

bool backingOff() { return std::chrono::steady_clock::now() < state().retryAt; }

// Holds the queue after a retryable outcome: base, twice that, ... up to the cap.
void holdAfterFailure(const std::string& name) {
  NetworkState& s = state();
  // With a base of 2 and a cap of 10 seconds, failures in a row wait 2, 4, 8, 10, 10 seconds. The
  // exponent stops at 30 so that a long outage cannot grow the power without bound.
  const double delay =
      std::min(s.backoffCap, s.backoffBase * std::pow(2.0, std::min(s.failures, 30)));
  ++s.failures;
  s.retryAt = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double>(delay));
  LudexNetwork::logger().Warn("Keeping " + name + " to send again in " +
                              engine::text::doubleToText(delay) + " s");
  // Called for the first failure of a run and not for the following ones. Complete sets the count
  // back to 0, so the next outage is announced again.
  if (s.failures == 1 && s.unreachable) s.unreachable();
}

// A request goes out only once its record is on disk, with the cache as it was when it was
// queued: a kill after the service saw it must find it again at the next start.
void makeDurable(const Record& record) {
  NetworkState& s = state();
  // A save is forced just for this record's own changes; those of other records can wait for the
  // regular save.
  if (s.dirty.count(record->rowId) != 0) LudexNetwork::SaveIfChanged();
  const auto ticket = s.tickets.find(record->rowId);
  // A record loaded at start and unchanged since has no ticket: it came from disk, so there is
  // nothing to wait for.
  if (ticket != s.tickets.end() && s.journal) s.journal->waitFor(ticket->second);
}

// Takes records out of both the queue and the row-id index and notes their ids for the journal.
// The caller must not be iterating over the queue, as the erase moves its elements.
void removeFromQueue(const std::vector<Record>& removed) {
  if (removed.empty()) return;
  LudexNetworkDatabase& d = db();
  std::unordered_set<const LudexNetworkObject*> gone;
  for (const Record& r : removed) {
    gone.insert(r.get());
    auto it = d.dictionary.find(r->rowId);
    // Compares the record and not just its id, so another record indexed under the same row id
    // stays.
    if (it != d.dictionary.end() && it->second == r) {
      d.dictionary.erase(it);
      // A pending write of this record is pointless now; the removal noted below replaces it.
      state().dirty.erase(r->rowId);
      state().tickets.erase(r->rowId);
      state().removed.push_back(r->rowId);
    }
    LudexNetwork::logger().Info("Deleting " + id(r->rowId));
  }
  // One pass over the queue with a set of pointers, so that removing many records does not cost a
  // search for each, and the order of the rest is kept.
  std::erase_if(d.queue, [&](const Record& r) { return gone.count(r.get()) != 0; });
  state().changed = true;
}

}  // namespace

LudexLog& LudexNetwork::logger() {
  static LudexLog log("LudexNetwork");
  return log;
}

void LudexNetwork::Initialize(engine::Component* dispatcher, std::string appKey,
                              std::string appSecret) {
  NetworkState& s = state();
  s.dispatcher = engine::Ref<engine::Component>(dispatcher);
  s.appKey = std::move(appKey);
  s.appSecret = std::move(appSecret);
  LoadQueue();
}

// Rebuilds the queue in two layers: the snapshot file first, then the journal replayed over it.
// The writer is created last because it needs the merged queue and the place where the journal
// ended. Calls after the first return at once.
void LudexNetwork::LoadQueue() {
  NetworkState& s = state();
  if (s.queueDatabase) return;
  engine::FileStore& files = engine::files();
  if (auto text = files.readText(FILENAME_DATABASE)) {
    std::string faults;
    if (auto loaded = LudexNetworkDatabase::decode(*text, &faults)) {
      s.queueDatabase = std::move(*loaded);
      // Decoding can succeed and still report faults: single bad records do not cost the whole
      // queue.
      if (!faults.empty()) logger().Warn("Queue records skipped or repaired: " + faults);
    } else {
      // Kept aside for inspection; the journal's records are whole, so they still count.
      const auto aside = files.moveAside(FILENAME_DATABASE);
      logger().Error("Could not read the queue file (" + faults + "), moved it to " +
                     (aside ? aside->string() : std::string("nowhere")));
    }
  }
  const bool fromFile = s.queueDatabase.has_value();
  // The replay needs a queue to work on even when there was no snapshot or it could not be read.
  if (!s.queueDatabase) s.queueDatabase = LudexNetworkDatabase{};
  LudexQueueJournal::End end;
  if (auto journal = files.readText(FILENAME_JOURNAL)) {
    size_t skipped = 0;
    end = LudexQueueJournal::replay(*journal, *s.queueDatabase, &skipped);
    if (skipped > 0) logger().Warn("Queue journal lines skipped: " + std::to_string(skipped));
  }
  const bool replayed = end.written > 0;
  logger().Info(fromFile || replayed ? "Loaded queue" : "Created new memory queue");
  const auto snapshot = files.pathOf(FILENAME_DATABASE);
  const auto journal = files.pathOf(FILENAME_JOURNAL);
  const auto cache = files.pathOf(LudexCache::cacheFileName);
  // If one of the paths cannot be resolved there is no writer. The queue then works in memory,
  // makeDurable does not wait, and WriteCache falls back to the file store.
  if (snapshot && journal && cache) {
    s.journal = std::make_unique<LudexQueueJournal>(
        LudexQueueJournal::Paths{*snapshot, *journal, *cache}, *s.queueDatabase, end);
    // What an earlier run left in the journal is folded in, so the files hold what is pending.
    if (replayed) s.journal->requestCompaction();
  }
}

void LudexNetwork::WriteCache(std::string text) {
  db();  // the writer starts with the queue
  NetworkState& s = state();
  // Cache and queue records go through the same writer, which is what lets makeDurable rely on the
  // cache being in step with the request it waits for.
  if (s.journal) {
    s.journal->saveCache(std::move(text));
  } else {
    engine::files().writeAsync(LudexCache::cacheFileName, std::move(text));
  }
}

void LudexNetwork::SaveQueue() {
  db();
  // Changes still held in memory go to the journal before it is compacted.
  SaveIfChanged();
  NetworkState& s = state();
  if (!s.journal || !s.journal->compact()) {
    logger().Error("Could not save queue");
    return;
  }
  logger().Info("Saved queue");
}

// Turns everything touched or removed since the last call into one journal batch. Each written
// record is then given the batch's ticket, which makeDurable waits on before sending.
void LudexNetwork::SaveIfChanged() {
  NetworkState& s = state();
  if (!s.changed || !s.queueDatabase) return;
  // Cleared together with the sets below, so a second call without new changes writes nothing.
  s.changed = false;
  LudexQueueJournal::Batch batch;
  for (int32_t rowId : s.dirty) {
    // A touched row that is no longer indexed has no content to write and is skipped.
    if (Record r = indexed(rowId)) {
      batch.puts.push_back(
          {rowId, engine::dumpJson(engine::toJson(*r)), r->status == ID_STATUS::DELETE});
    }
  }
  // In row-id order, so that a journal replays new records in the order they were queued.
  std::sort(batch.puts.begin(), batch.puts.end(),
            [](const auto& a, const auto& b) { return a.rowId < b.rowId; });
  batch.removed = std::move(s.removed);
  // The id counter travels with every batch, so that after a restart numbering goes on from where
  // it was, even if the newest records are gone.
  batch.requestId = s.queueDatabase->requestId;
  s.dirty.clear();
  s.removed.clear();
  if (!s.journal) return;
  std::vector<int32_t> put;
  put.reserve(batch.puts.size());
  // The ids are copied out first because append takes the batch by move.
  for (const auto& entry : batch.puts) put.push_back(entry.rowId);
  const uint64_t ticket = s.journal->append(std::move(batch));
  for (int32_t rowId : put) s.tickets[rowId] = ticket;
}

void LudexNetwork::WaitForWrites() {
  if (state().journal) state().journal->wait();
}

// Registering a tag again replaces both its listener and its URL. Listeners are not stored on
// disk, so they have to be registered in each run, also for records loaded from an earlier one.
void LudexNetwork::SetTagParameters(const std::string& tag, ResultListener callback,
                                    const std::string& url) {
  state().resultListeners[tag] = std::move(callback);
  state().urls[tag] = url;
}

// Adds a record to the end of the queue and returns its row id; nothing is sent here. The data is
// held by shared pointer, so later changes to it by the caller show in the record. The result is
// empty when the tag has no URL.
std::optional<int32_t> LudexNetwork::QueueRequest(const std::string& json, const std::string& tag,
                                                  std::shared_ptr<LudexNetworkData> data,
                                                  bool paused, int32_t retries,
                                                  const std::string& correlationId) {
  NetworkState& s = state();
  auto url = s.urls.find(tag);
  if (url == s.urls.end() || url->second.empty()) {
    logger().Error("Missing URL for tag " + tag);
    return std::nullopt;
  }
  LudexNetworkDatabase& d = db();
  auto record = std::make_shared<LudexNetworkObject>();
  record->json = json;
  record->tag = tag;
  record->data = std::move(data);
  record->retries = retries;
  record->correlationId = correlationId;
  // Made once per record and not per attempt, so the service can recognise a repeated post as the
  // same request.
  record->idempotencyKey = freshIdempotencyKey();
  record->status = paused ? ID_STATUS::PAUSED : ID_STATUS::READY;
  // Row ids only grow; past the largest one they start again at 1, skipping those still queued.
  do {
    d.requestId = d.requestId == INT32_MAX ? 1 : d.requestId + 1;
  } while (d.dictionary.count(d.requestId) != 0);
  record->rowId = d.requestId;
  d.dictionary[record->rowId] = record;
  d.queue.push_back(record);
  touch(record);
  return record->rowId;
}

void LudexNetwork::Pause(std::optional<int32_t> rowId) {
  if (!rowId) {
    // This switch stops Update and Flush from sending but leaves records and running exchanges
    // alone. It is not written to disk, whereas pausing a single row is.
    state().paused = true;
    return;
  }
  if (Record r = indexed(*rowId)) {
    r->status = ID_STATUS::PAUSED;
    touch(r);
  }
}

void LudexNetwork::Unpause(std::optional<int32_t> rowId) {
  if (!rowId) {
    state().paused = false;
    return;
  }
  // Limited to paused rows: releasing a record marked DELETE or ERROR would send it outside its
  // normal course.
  if (Record r = indexed(*rowId); r && r->status == ID_STATUS::PAUSED) {
    r->status = ID_STATUS::READY;
    touch(r);
  }
}

// Marks the record and leaves it in the queue; ProcessQueue takes it out when a walk reaches it.
// Until then the row is still found by id and GetQueueData still returns its data.
bool LudexNetwork::Delete(int32_t rowId) {
  Record r = indexed(rowId);
  if (!r) return false;
  r->status = ID_STATUS::DELETE;
  touch(r);
  return true;
}

std::shared_ptr<LudexNetworkData> LudexNetwork::GetQueueData(int32_t rowId) {
  Record r = indexed(rowId);
  return r ? r->data : nullptr;
}

// Replaces waiting requests by copies that carry the new device key, under new row ids and with
// the retry count back at 0. With keylessOnly, requests that already name a device in body or data
// stay as they are.
void LudexNetwork::ModifyPendingDeviceKey(const std::string& newDeviceKey, bool keylessOnly) {
  // Collected first and requeued in a second loop: Requeue appends to the queue, which would
  // invalidate the iteration. The old status is kept beside each record because DELETE overwrites
  // it.
  std::vector<std::pair<Record, ID_STATUS>> taken;
  for (const Record& r : db().queue) {
    if (r->status != ID_STATUS::READY && r->status != ID_STATUS::PAUSED &&
        r->status != ID_STATUS::ERROR) {
      continue;
    }
    if (keylessOnly) {
      const auto body = engine::parseJson(r->json);
      if (!body || !body->is_object() || !bodyWithoutDeviceKey(*body) || hasDeviceKey(r->data)) {
        continue;
      }
    }
    taken.emplace_back(r, r->status);
    r->status = ID_STATUS::DELETE;
    touch(r);
  }
  for (const auto& [old, oldStatus] : taken) {
    auto body = engine::parseJson(old->json);
    if (!body || !body->is_object()) {
      logger().Warn("Dropped " + old->tag + " " + id(old->rowId) + ", its body is not an object");
      continue;
    }
    // Held only for want of a device key: the new key releases it.
    const bool keyless = bodyWithoutDeviceKey(*body) && !hasDeviceKey(old->data);
    (*body)["device_key"] = newDeviceKey;
    auto data = old->data ? old->data : std::make_shared<LudexNetworkData>();
    data->deviceKey = newDeviceKey;
    // A paused request that had a key stays paused, as something else holds it. A paused body with
    // an empty "device_key" and no key in its data becomes READY.
    const bool paused = oldStatus == ID_STATUS::PAUSED && !keyless;
    old->data = data;
    const auto rowId = Requeue(*old, engine::dumpJson(*body, {.indent = 2}), paused, 0);
    if (!rowId) continue;
    logger().Info("Modded " + old->tag + " " + id(old->rowId) + " device key to " + id(*rowId) +
                  " status " + statusName(paused ? ID_STATUS::PAUSED : ID_STATUS::READY));
  }
}

// Writes the session id into a waiting request and queues it anew, ready to send. Without an id
// the member becomes null.
void LudexNetwork::ModifyPendingSessionStop(int32_t rowId, std::optional<int32_t> session_id,
                                            bool /*unpause*/) {
  Record old = indexed(rowId);
  if (!old) {
    logger().Warn("No queue object to modify with id " + id(rowId));
    return;
  }
  // The body of a request being processed must not change, and one marked DELETE has already been
  // dealt with.
  if (old->status == ID_STATUS::PROCESSING || old->status == ID_STATUS::DELETE) return;
  auto body = engine::parseJson(old->json);
  if (!body || !body->is_object()) {
    logger().Warn("No stop body to modify with id " + id(rowId));
    return;
  }
  (*body)["session_id"] = session_id ? engine::Json(*session_id) : engine::Json(nullptr);
  // Marked after the body proved to be an object, so a record that cannot be modified keeps its
  // place and status.
  old->status = ID_STATUS::DELETE;
  touch(old);
  // Released whatever `unpause` says: the id it waited for is known now.
  const auto newRowId = Requeue(*old, engine::dumpJson(*body), false, 0);
  if (!newRowId) return;
  logger().Info("Modded stop " + id(rowId) + " to " + id(*newRowId) + " status " +
                statusName(ID_STATUS::READY));
}

// Queues a successor for a record, keeping tag, data, correlation id and idempotency key. It does
// not touch the old record: callers mark that one DELETE themselves, or both would be sent.
std::optional<int32_t> LudexNetwork::Requeue(const LudexNetworkObject& old, const std::string& json,
                                             bool paused, int32_t retries) {
  const auto rowId = QueueRequest(json, old.tag, old.data, paused, retries, old.correlationId);
  // The same request in the service's eyes: a repeat of an answered one changes nothing there.
  if (rowId && !old.idempotencyKey.empty()) indexed(*rowId)->idempotencyKey = old.idempotencyKey;
  // Whoever remembers the old row id learns the new one here, with the correlation id to match the
  // two.
  if (rowId && state().rowReplaced) state().rowReplaced(old.correlationId, old.rowId, *rowId);
  return rowId;
}

void LudexNetwork::SetRowReplacedListener(RowReplaced listener) {
  state().rowReplaced = std::move(listener);
}

void LudexNetwork::SetUnreachableListener(std::function<void()> listener) {
  state().unreachable = std::move(listener);
}

// True from the first retryable outcome until some exchange ends otherwise. A 404 also clears it,
// since the service did answer.
bool LudexNetwork::Unreachable() { return state().failures > 0; }

void LudexNetwork::Update() {
  NetworkState& s = state();
  if (s.paused || engine::Time::frameCount() % CHECK_INTERVAL != 0) return;
  if (s.isWorking >= MAX_WORKERS) return;
  if (backingOff()) return;
  // Counts the passes that get this far, so time spent paused, at the worker limit or in a backoff
  // does not bring the next error retry closer.
  if (++s.errorRetryCounter % RETRY_ERROR_INTERVAL == 0) {
    HandleRequestErrors();
    s.errorRetryCounter = 0;
  }
  ProcessQueue(ID_STATUS::READY);
}

// Starts at most one request per call, the first in queue order that matches the status and tag.
// Records marked DELETE that lie before it are cleared on the way; those behind it wait for a
// later call.
void LudexNetwork::ProcessQueue(ID_STATUS status, const std::optional<std::string>& specificTag,
                                const std::function<void()>& onComplete) {
  NetworkState& s = state();
  std::vector<Record> removed;
  Record next;
  for (const Record& r : db().queue) {
    if (r->status == ID_STATUS::DELETE) {
      removed.push_back(r);
    } else if (r->status == status && (!specificTag || r->tag == *specificTag)) {
      next = r;
      break;
    }
  }
  if (next) {
    engine::Component* dispatcher = s.dispatcher.get();
    if (dispatcher == nullptr) {
      logger().Error("Cannot send " + next->tag + " " + id(next->rowId) + " without the SDK");
    } else {
      // Blocks until the record is written, so it has to come before the routine starts.
      makeDurable(next);
      // The routine counts itself in flight as it starts, up to its completion.
      dispatcher->startRoutine(QueueRequestPost(next));
    }
  }
  // Done after the walk, since erasing during it would invalidate the loop.
  removeFromQueue(removed);
  if (onComplete) onComplete();
}

// Gives each failed record a fresh copy at the end of the queue or drops it. With a limit of 3,
// copies are made with counts 1, 2 and 3, and the one that fails with 3 is deleted.
void LudexNetwork::HandleRequestErrors() {
  std::vector<Record> again;
  for (const Record& r : db().queue) {
    if (r->status != ID_STATUS::ERROR) continue;
    r->status = ID_STATUS::DELETE;
    touch(r);
    if (r->retries < NUM_ERROR_RETRIES) {
      again.push_back(r);
      logger().Info("Retry " + r->tag + " " + id(r->rowId) + " error request");
    } else {
      logger().Info("Deleted " + r->tag + " " + id(r->rowId) +
                    " error request with too many retries");
    }
  }
  // Kept out of the loop above, because adding to the queue there would invalidate its iterators.
  for (const Record& r : again) Requeue(*r, r->json, false, r->retries + 1);
}

engine::Routine LudexNetwork::QueueRequestPost(std::shared_ptr<LudexNetworkObject> record) {
  InFlight inFlight;
  // A copy, so both exchanges below use the same address even if the tag is registered again while
  // the routine is suspended.
  const std::string url = state().urls[record->tag];
  auto event = std::make_shared<RequestEvent>();
  co_await Exchange(url, record->json, record->idempotencyKey, event);
  if (event->isStateCorrection) {
    // The counter is corrected now; sending again keeps the request instead of dropping it.
    co_await Exchange(url, record->json, record->idempotencyKey, event);
  }
  // After a Reset() the record belongs to a queue that is gone, so neither its listener nor the
  // new counters may be touched.
  if (!inFlight.current()) co_return;
  inFlight.finish();
  Complete(*event, record);
}

// Decides between holding a request and finishing it. On both paths isWorking goes down once: here
// for a held request, at the end of RequestListener for a finished one.
void LudexNetwork::Complete(const RequestEvent& event,
                            const std::shared_ptr<LudexNetworkObject>& record) {
  NetworkState& s = state();
  if (Retryable(event)) {
    // The record keeps its place, so requests go out in queue order once the service is back.
    holdAfterFailure(record->tag + " " + id(record->rowId));
    if (s.isWorking > 0) --s.isWorking;
    return;
  }
  // Any answer that need not be repeated ends the backoff, even an error such as 400, because it
  // shows that the service is reachable.
  s.failures = 0;
  s.retryAt = {};
  RequestListener(event, record);
}

bool LudexNetwork::Retryable(const RequestEvent& event) {
  if (!event.request) return false;  // never sent: the body itself is at fault
  if (event.request->transportError() || event.request->status() >= 500) return true;
  // A success status without a JSON object is treated as no answer, for instance a 200 with an
  // HTML page from a proxy. A 404 is an error but not retryable, so it goes to the listener.
  return !event.isError && !event.response;
}

std::shared_ptr<engine::HttpRequest> LudexNetwork::Post(const std::string& url,
                                                        const std::string& json,
                                                        const std::string& idempotencyKey,
                                                        SignedJson& signedJson) {
  auto signedBody = SignJson(json);
  if (!signedBody) {
    logger().Error("Request not sent, its body is not a JSON object");
    return nullptr;
  }
  signedJson = std::move(*signedBody);
  LudexTransport::Headers headers = {{"Cache-Control", "no-Cache"},
                                     {"Content-Type", "application/json"},
                                     {"Signature", signedJson.signature}};
  if (!idempotencyKey.empty()) headers.emplace_back("Idempotency-Key", idempotencyKey);
  // The signature covers this exact text, so the signed JSON is sent and not the body that was
  // passed in.
  return LudexTransport::current().post(url, headers, signedJson.json, state().timeout);
}

// One signed attempt, with its outcome left in out. The strings are taken by value because the
// coroutine outlives the call that started it, and out is shared so the awaiting routine can read
// it afterwards.
engine::Routine LudexNetwork::Exchange(std::string url, std::string json,
                                       std::string idempotencyKey,
                                       std::shared_ptr<RequestEvent> out) {
  SignedJson signedJson;
  auto request = Post(url, json, idempotencyKey, signedJson);
  if (!request) {
    *out = RequestEvent{};
    // An event without a request tells Retryable that nothing was sent, so the record is not held
    // and tried forever.
    out->isError = true;
    co_return;
  }
  CancelOnDrop cancel(request);
  // A named awaiter: temporaries holding a lambda inside co_await are destroyed twice by GCC 12.
  const engine::wait::Awaiter finished = engine::wait::until([request] { return request->done(); });
  co_await finished;
  *out = GenerateRequestEvent(request, signedJson);
}

engine::Routine LudexNetwork::RequestPost(std::string url, std::string json,
                                          RequestCallback callback, bool isRetry,
                                          std::string idempotencyKey) {
  auto event = std::make_shared<RequestEvent>();
  co_await Exchange(url, json, idempotencyKey, event);
  // One repeat at most: the second call passes true, and if the service asks for a correction
  // again, that event goes to the callback.
  if (event->isStateCorrection && !isRetry) {
    co_await RequestPost(std::move(url), std::move(json), std::move(callback), true,
                         std::move(idempotencyKey));
    co_return;
  }
  if (!callback) co_return;
  try {
    callback(*event);
  } catch (const std::exception& e) {
    // Caught here so that a failing listener does not end the routine with an exception.
    logger().Error(std::string("Request listener failed: ") + e.what());
  }
}

// Sends the queue synchronously, one request after another in queue order, until it is empty or
// the time is up. It returns true just when no pending record is left, so paused or failed ones
// make it false.
bool LudexNetwork::Flush(double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds));
  NetworkState& s = state();
  const uint64_t generation = s.generation;
  while (PendingRequests() > 0) {
    // Checked before every request: after a retryable failure Complete has set a backoff, and this
    // ends the flush instead of hammering the service.
    if (s.paused || s.isWorking > 0 || backingOff() || Clock::now() >= end) return false;
    Record next;
    for (const Record& r : db().queue) {
      if (r->status == ID_STATUS::READY) {
        next = r;
        break;
      }
    }
    if (!next) return false;  // only held records are left
    makeDurable(next);
    // Counted by hand, as no InFlight guard is involved; Complete takes it down again.
    ++s.isWorking;
    RequestEvent event;
    // The second attempt runs just after a state correction and is signed anew with the corrected
    // counter.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SignedJson signedJson;
      auto request = Post(s.urls[next->tag], next->json, next->idempotencyKey, signedJson);
      if (!request) {
        event = RequestEvent{};
        event.isError = true;
        break;
      }
      // Measured afresh for each attempt, so both share the one deadline. With 5 seconds given and
      // 4 used, the repeat gets 1.
      const double left = std::chrono::duration<double>(end - Clock::now()).count();
      if (!LudexTransport::current().waitFor(*request, std::max(0.0, left))) request->cancel();
      event = GenerateRequestEvent(request, signedJson);
      if (!event.isStateCorrection) break;
    }
    // The state may have been reset during the wait; its counters then no longer include this
    // request.
    if (s.generation != generation) return false;
    Complete(event, next);
  }
  return true;
}

// Counts paused and failed records too. A queue holding one READY, one PAUSED and one DELETE
// record gives 2.
size_t LudexNetwork::PendingRequests() {
  size_t n = 0;
  for (const Record& r : db().queue) n += r->status == ID_STATUS::DELETE ? 0 : 1;
  return n;
}

void LudexNetwork::SetBackoff(double baseSeconds, double capSeconds) {
  state().backoffBase = baseSeconds;
  state().backoffCap = capSeconds;
}

double LudexNetwork::BackoffRemaining() {
  const auto left = state().retryAt - std::chrono::steady_clock::now();
  // Before any failure retryAt lies in the past, and the negative difference is reported as 0.
  return std::max(0.0, std::chrono::duration<double>(left).count());
}

// Turns a finished exchange into an event. isError covers the transport and the HTTP status alone;
// an error the service reports inside a 2xx answer leaves it false, so listeners must look into
// the response themselves.
RequestEvent LudexNetwork::GenerateRequestEvent(const std::shared_ptr<engine::HttpRequest>& request,
                                                const SignedJson& signedJson) {
  RequestEvent event;
  event.request = request;
  const bool transport = request->transportError();
  if (transport || request->status() < 200 || request->status() >= 300) {
    event.isError = true;
    logger().Error(std::string("Request resulted in ") +
                   (transport ? "ConnectionError" : "ProtocolError"));
    return event;
  }
  auto json = engine::parseJson(request->body());
  if (!json || !json->is_object()) {
    logger().Warn("Answer is not a JSON object");
    // Left without a response and without isError, which is the combination Retryable treats as no
    // answer.
    return event;
  }
  event.response = std::move(*json);
  const engine::Json& answer = *event.response;
  if (!answer.contains("error") || !answer.contains("code")) return event;
  const engine::Json& code = answer["code"];
  if (code.is_number_integer() && code.get<int64_t>() == CODE_ERROR_INVALID_STATE) {
    const auto hash = answer.find("state");
    // A missing state or one that is not text becomes an empty hash, which decodes to nothing and
    // so is refused.
    event.isStateCorrection = VerifyStateCorrection(
        hash != answer.end() && hash->is_string() ? hash->get<std::string>() : std::string(),
        signedJson);
  } else if (!answer.contains("message")) {
    logger().Error("Error " + memberText(code));
  } else if (!answer.contains("silent")) {
    logger().Error(memberText(answer["message"]));
  }
  return event;
}

// Lets the listener judge the answer: false marks the record ERROR for HandleRequestErrors, true
// ends it. Without a listener the record ends as well, so that it cannot block the queue.
void LudexNetwork::RequestListener(const RequestEvent& requestEvent,
                                   const std::shared_ptr<LudexNetworkObject>& queueObject) {
  NetworkState& s = state();
  const std::string name = queueObject->tag + " " + id(queueObject->rowId);
  logger().Info("Processing " + name);
  auto listener = s.resultListeners.find(queueObject->tag);
  if (listener != s.resultListeners.end() && listener->second) {
    std::optional<bool> result;
    try {
      result = listener->second(requestEvent, queueObject->data);
    } catch (const std::exception& e) {
      // A failing listener ends its record; retrying would fail the same way.
      logger().Error("Listener of " + name + " failed: " + e.what());
    }
    // An empty optional is not equal to false, so a listener that threw takes the branch below and
    // its record is deleted.
    if (result == false) {
      queueObject->status = ID_STATUS::ERROR;
      logger().Warn("Retry " + name);
    } else {
      queueObject->status = ID_STATUS::DELETE;
      logger().Info("Completed and deleted " + name);
    }
  } else {
    logger().Warn("No listener for " + name + " " +
                  (requestEvent.isError ? " failed with error " : " completed"));
    queueObject->status = ID_STATUS::DELETE;
  }
  touch(queueObject);
  if (s.isWorking > 0) --s.isWorking;
}

std::optional<SignedJson> LudexNetwork::SignJson(const std::string& json) {
  NetworkState& s = state();
  // The text sent is the body written indented with the counter as its "state": made once per
  // body as the text around the counter, so that each attempt only joins and hashes.
  auto found = s.templates.find(json);
  if (found == s.templates.end()) {
    auto made = SigningTemplate::of(json, s.appKey, s.appSecret);
    if (!made) return std::nullopt;
    // A plain bound on memory: at 1024 bodies all templates are dropped and made again on demand.
    // No reference into the map is held at this point, and found is set anew below.
    if (s.templates.size() >= 1024) s.templates.clear();
    found = s.templates.emplace(json, std::move(*made)).first;
  }
  const SigningTemplate& form = found->second;
  SignedJson result;
  result.state = LudexCache::NextState();
  const std::string counter = std::to_string(result.state);
  result.secret.reserve(form.keyBefore.size() + counter.size());
  // The counter is part of the HMAC key as well as of the text, so two attempts with different
  // counters differ in both.
  result.secret.append(form.keyBefore).append(counter);
  result.json.reserve(form.before.size() + counter.size() + form.after.size());
  result.json.append(form.before).append(counter).append(form.after);
  result.signature =
      engine::crypto::base64Encode(engine::crypto::hmacSha256(result.secret, result.json));
  return result;
}

std::string LudexNetwork::ComputeHmacSha256(const std::string& message, const std::string& secret) {
  // The order of arguments is swapped here: message first in this function, key first in the
  // crypto call.
  return engine::crypto::toHex(engine::crypto::hmacSha256(secret, message));
}

// Reads a signed number from the letter case of the hash: upper case is 1, lower case is 0, and
// other characters are skipped. "A3bF" gives the bits 101, which is -3. More than 64 letters, or
// none, yield nothing.
std::optional<int64_t> LudexNetwork::DecodeStateCorrection(const std::string& hash) {
  std::string bits;
  for (char c : hash) {
    if (c >= 'A' && c <= 'Z') bits += '1';
    if (c >= 'a' && c <= 'z') bits += '0';
    if (bits.size() > 64) return std::nullopt;
  }
  if (bits.empty()) return std::nullopt;
  // Sign extension: a leading 1 starts from all ones. For 101 the steps are -1, -2, -3, while 01
  // starts from 0 and ends at 1.
  uint64_t value = bits.front() == '1' ? ~uint64_t{0} : 0;
  for (char bit : bits) value = (value << 1) | (bit == '1' ? 1u : 0u);
  return static_cast<int64_t>(value);
}

// Accepts a correction if the hash is the HMAC of its own decoded number, keyed with the secret of
// the attempt it answers. A hash made for another counter fails, and the stored state stays
// unchanged.
bool LudexNetwork::VerifyStateCorrection(const std::string& stateCorrectionHash,
                                         const SignedJson& signedJson) {
  logger().Info("Verifying state correction");
  const auto delta = DecodeStateCorrection(stateCorrectionHash);
  if (delta) {
    const std::string expected = ComputeHmacSha256(std::to_string(*delta), signedJson.secret);
    // The letter case carries the number and is no part of the digest, so it is removed before
    // comparing.
    if (engine::crypto::constantTimeEquals(expected, engine::text::toLower(stateCorrectionHash))) {
      // Wrapping arithmetic: a hostile delta must not overflow.
      LudexCache::SetState(static_cast<int64_t>(static_cast<uint64_t>(signedJson.state) -
                                                static_cast<uint64_t>(*delta)));
      logger().Info("Corrected state");
      return true;
    }
  }
  logger().Warn("Invalid correction hash");
  return false;
}

const std::vector<std::shared_ptr<LudexNetworkObject>>& LudexNetwork::queue() { return db().queue; }

std::shared_ptr<LudexNetworkObject> LudexNetwork::record(int32_t rowId) { return indexed(rowId); }
bool LudexNetwork::paused() { return state().paused; }
int LudexNetwork::isWorking() { return state().isWorking; }
int32_t LudexNetwork::requestId() { return db().requestId; }
void LudexNetwork::SetJournalFoldBytes(size_t bytes) {
  db();  // the writer starts with the queue
  if (state().journal) state().journal->setFoldBytes(bytes);
}
void LudexNetwork::SetRequestTimeout(double seconds) { state().timeout = seconds; }
double LudexNetwork::requestTimeout() { return state().timeout; }

// Starts over with an empty state; the next use loads the queue from disk again. The generation is
// carried over and raised, which is how routines still running find out that they are stale.
void LudexNetwork::Reset() {
  NetworkState& s = state();
  const uint64_t generation = s.generation + 1;
  s.journal.reset();  // writes what it was handed first
  s = NetworkState{};
  s.generation = generation;
}

}  // namespace ludex
