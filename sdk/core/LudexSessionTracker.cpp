/*
 * Follows play sessions from start through checkpoints to stop, timing them on both the frame
 * timer and the OS clock, and turns these steps into queued network requests. Sessions live in a
 * map, keyed by name or by a random number, that is saved with the cache so that a later run can
 * finish what an earlier one left open. The session_id comes only with the answer to the start, so
 * stops and checkpoints made before it wait, and SessionStartListener releases them.
 * InitializePendingSessions replaces the whole map, so it belongs before the first Start of a run.
 */
#include "ludex/LudexSessionTracker.h"

#include <climits>
#include <cmath>
#include <exception>
#include <random>

#include "engine/time/DateTime.h"
#include "engine/util/Text.h"
#include "ludex/Ludex.h"
#include "sdk/core/ErrorContents.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/LudexWire.h"
#include "sdk/core/SessionCheckpointContents.h"
#include "sdk/core/SessionCheckpointPayload.h"
#include "sdk/core/SessionStartContents.h"
#include "sdk/core/SessionStartPayload.h"
#include "sdk/core/SessionStopContents.h"
#include "sdk/core/SessionStopPayload.h"

namespace ludex {
namespace {

using engine::text::floatToText;
using wire::text;

LudexLog& logger() { return Ludex::logger(); }

// Both clocks agree within the tolerance.
bool timingSeemsOk(int64_t playSeconds, int64_t osSeconds) {
  const auto tolerance = static_cast<int64_t>(LudexSessionTracker::DURATION_TOLERANCE);
  // Both ends are inclusive: were the tolerance 5, a timer reading of 100 s would pass with 95 to
  // 105 s on the OS clock.
  return osSeconds >= playSeconds - tolerance && osSeconds <= playSeconds + tolerance;
}

// Halves round up, also below zero: 2.5 gives 3 and -2.5 gives -2. A missing duration passed in as
// -1 stays -1.
int64_t wholeSeconds(float seconds) { return static_cast<int64_t>(std::floor(seconds + 0.5)); }

// Clamps instead of wrapping, so a huge jump of the OS clock cannot turn into a plausible small
// duration.
int32_t narrow(int64_t seconds) {
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

// The queued record belongs to the session of this key (or names none).
bool ownedBy(const LudexNetworkObject& record, const std::string& key) {
  // The correlation id decides alone when there is one; the session stored in the record's data is
  // asked only when it is empty.
  if (!record.correlationId.empty()) return record.correlationId == key;
  if (record.data && record.data->sessionObject && record.data->sessionObject->key) {
    return *record.data->sessionObject->key == key;
  }
  return true;  // a record of an earlier version that names no session
}

}  // namespace

int64_t LudexSessionTracker::GetOSTimeSeconds() {
  return engine::DateTime::utcNow().toUnixSeconds();
}

std::string LudexSessionTracker::Now() { return engine::DateTime::utcNow().toString(); }

void LudexSessionTracker::SaveSessions() const { LudexCache::SetSessions(sessions, true); }

// A fresh identity number: unique among the open sessions (and the checkpoints of `within`),
// also against those taken over from earlier runs.
std::string LudexSessionTracker::FreshKey(const std::shared_ptr<SessionObject>& within) const {
  // Named sessions share the map with numbered ones, so a session named "123" also blocks that
  // number. The loop draws again until the number is free in both places.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int32_t> numbers(1, INT32_MAX);
  for (;;) {
    std::string key = std::to_string(numbers(generator));
    if (sessions->contains(key)) continue;
    if (within && within->checkpoints.contains(key)) continue;
    return key;
  }
}

// Leaves the moment at which EndPendingSession ends the session if this run is killed before a
// stop. It is saved at once, since a mark kept only in memory would be lost with the run.
void LudexSessionTracker::MarkAlive() {
  if (!currentSessionObject) return;
  currentSessionObject->lastAliveTimer = timer;
  currentSessionObject->lastAliveOs = GetOSTimeSeconds();
  SaveSessions();
}

// Ends a session left over from an earlier run, using only the times saved with it, because this
// run's timer has no relation to them. Started at OS second 1000 and last alive at 1090, it gets
// 90 s; with no alive mark it ends at its start with 0 s. An end that is already set is kept, and
// just the durations are worked out again.
void LudexSessionTracker::EndPendingSession(SessionObject& session) const {
  const int64_t start = session.startTimeOs.value_or(0);
  if (!session.endTimeOs) {
    session.endTimeOs = std::max(start, session.lastAliveOs.value_or(start));
    session.endTimeTimer =
        std::max(session.startTimeTimer, session.lastAliveTimer.value_or(session.startTimeTimer));
    session.endTimestamp = engine::DateTime::fromUnixSeconds(*session.endTimeOs).toString();
  }
  session.durationTimer = session.endTimeTimer - session.startTimeTimer;
  session.durationOs = narrow(std::max<int64_t>(0, *session.endTimeOs - start));
}

// Hands the session_id to the paused checkpoint records of this session. Callers make sure that
// the id is known first. Row ids are gathered before the first change, so the queue is not
// modified while it is being walked.
void LudexSessionTracker::ReleaseCheckpoints(const SessionObject& session) const {
  std::vector<int32_t> held;
  for (const auto& record : LudexNetwork::queue()) {
    if (record->status != ID_STATUS::PAUSED || record->tag != Ludex::TAG_SESSION_CHECKPOINT) {
      continue;
    }
    // A record counts as this session's by its correlation id or, failing that, by a row id that
    // one of the session's checkpoints names.
    bool mine = !record->correlationId.empty() && record->correlationId == session.key;
    for (const auto& [key, checkpoint] : session.checkpoints) {
      mine = mine || (checkpoint && checkpoint->rowId == record->rowId);
    }
    if (mine) held.push_back(record->rowId);
  }
  for (int32_t rowId : held)
    LudexNetwork::ModifyPendingSessionStop(rowId, session.session_id, true);
}

void LudexSessionTracker::Advance(float seconds) {
  // A long first frame is not counted as play: with 8 s passed in while the timer is at 0, the
  // start moves to 8 and the timer then becomes 8, so the session's timer duration begins at 0.
  if (currentSessionObject && seconds > 5 && timer == 0) {
    logger().Info("Session started " + floatToText(seconds) +
                  " seconds after initialization, adjusting start time");
    currentSessionObject->startTimeTimer = seconds;
  }
  timer += seconds;
}

// Without a name this opens the current session, of which there is one at a time; with a name the
// session is reachable through the map alone and needs an expected duration of at least 1. Returns
// the row id of the queued start, or nothing when the start is refused.
std::optional<int32_t> LudexSessionTracker::Start(std::optional<std::string> sessionName,
                                                  int32_t expectedDurationSeconds) {
  if (!sessionName && currentSessionObject) {
    logger().Warn("Session is already started");
    return std::nullopt;
  }
  if (Ludex::preserveSession) {
    logger().Info("Session was stopped but preserved, starting automatically");
  }
  Ludex::preserveSession = false;
  auto session = std::make_shared<SessionObject>();
  session->startTimeTimer = timer;
  session->startTimeOs = GetOSTimeSeconds();
  session->startTimestamp = Now();
  SessionStartPayload payload;
  payload.app_key = owner_.appKey;
  payload.device_key = owner_.device().deviceKeyOrNull();
  payload.timestamp = session->startTimestamp;
  if (!sessionName) {
    currentSessionObject = session;
    session->key = FreshKey();
  } else {
    if (sessions->contains(*sessionName)) {
      logger().Error("Session with name " + *sessionName + " already exists");
      return std::nullopt;
    }
    if (expectedDurationSeconds < 1) {
      logger().Error("Expected duration for named session" + *sessionName +
                     " must be greater than 0");
      return std::nullopt;
    }
    payload.name = sessionName;
    session->expectedDurationSeconds = expectedDurationSeconds;
    payload.duration = static_cast<float>(expectedDurationSeconds);
    session->key = sessionName;
  }
  // The map and the request's data share one object, so the row id stored below is seen through
  // both.
  sessions->set(*session->key, session);
  auto data = owner_.device().dataWithKey();
  data->sessionObject = session;
  // A start needs no id from the service, so it is queued with false where stops and checkpoints
  // pass whether they must wait. The key goes along as correlation id, by which ownedBy later
  // tells whose record it is.
  session->startRowId = LudexNetwork::QueueRequest(wire::compact(payload), Ludex::TAG_SESSION_START,
                                                   data, false, 0, *session->key);
  // Saved after queueing, so that the cache names the row id; recovery looks up the start by it.
  SaveSessions();
  logger().Info("Creating new session " + text(session->startRowId) + " T" +
                floatToText(session->startTimeTimer));
  if (pauseTimer) logger().Warn("Internal timer is paused!");
  return session->startRowId;
}

// Ends the named session or, without a name, the current one, and queues its stop. Returns the
// stop's row id; nothing comes back when no session was found, and also when the stop is left for
// the start's answer to queue.
std::optional<int32_t> LudexSessionTracker::Stop(std::optional<std::string> sessionName,
                                                 bool preserve) {
  std::shared_ptr<SessionObject> session = currentSessionObject;
  if (sessionName) {
    auto* named = sessions->find(*sessionName);
    if (named == nullptr) {
      logger().Warn("Could not stop session, no session found with name " + *sessionName);
      return std::nullopt;
    }
    session = *named;
  }
  if (!session) {
    logger().Warn("Could not stop session, no current session found");
    return std::nullopt;
  }
  float earned = 0;
  // Stays -1 when the clocks disagree: a timer at 100 s against 4000 s on the OS clock, if beyond
  // the tolerance, reports -1 and earns nothing here.
  int32_t reported = -1;
  // A recovered session skips the clock comparison and the wallet: its times come from the earlier
  // run, and just the OS duration is reported.
  if (session->wasPending) {
    EndPendingSession(*session);
    reported = *session->durationOs;
    logger().Info("Session was pending, stopped at its last moment alive after " +
                  std::to_string(reported) + " s");
  } else {
    if (preserve) {
      logger().Info("Stopping and preserving session, will restart automatically");
      if (Ludex::preserveSession) {
        logger().Warn("Session was already preserved before, this is not intended to happen");
      }
      Ludex::preserveSession = true;
    }
    session->endTimeTimer = timer;
    session->endTimeOs = GetOSTimeSeconds();
    session->endTimestamp = Now();
    session->durationTimer = session->endTimeTimer - session->startTimeTimer;
    // Without a start time the end stands in for it, which gives a duration of 0.
    session->durationOs =
        narrow(*session->endTimeOs - session->startTimeOs.value_or(*session->endTimeOs));
    // Cleared for every live stop, also when the clocks disagree and EarnStop is not called.
    owner_.wallet().checkpointCoins = 0;
    const int64_t t = wholeSeconds(*session->durationTimer);
    const int64_t o = *session->durationOs;
    if (timingSeemsOk(t, o)) {
      reported = narrow(o);
      earned = owner_.wallet().EarnStop(o, session->checkpoints.size(), preserve);
    } else {
      logger().Info("Session time mismatch T" + std::to_string(t) + " from OS" + std::to_string(o) +
                    " duration to be determined by server");
    }
  }
  currentSessionObject = nullptr;
  // Needs the start to be still in the queue, since its answer is what queues the stop later. If
  // the start is gone, the stop is queued right away, held for want of an id.
  if (!session->session_id && Offline() && StartWaiting(*session)) {
    // Offline the start cannot be confirmed, so the stop would only wait beside it: the session
    // keeps what its stop needs and the start's answer queues it.
    session->isLocal = true;
    SaveSessions();
    logger().Info("Stopping offline session " + text(session->startRowId) + " worth " +
                  floatToText(earned) + "LC, its stop follows the start");
    return std::nullopt;
  }
  QueueStop(session, reported);
  SaveSessions();
  logger().Info(std::string("Stopping") + (session->isLocal ? " local" : "") + " session " +
                text(session->startRowId) + " worth " + floatToText(earned) + "LC");
  return session->stopRowId;
}

// Queues the stop from the session's saved fields. The key must be set, and the end timestamp
// should be in place. Without a session_id the record is queued as waiting, and
// ModifyPendingSessionStop fills the id in later. Callers save the sessions afterwards, so that
// the new stopRowId reaches the cache.
void LudexSessionTracker::QueueStop(const std::shared_ptr<SessionObject>& session,
                                    int32_t reported) {
  SessionStopPayload payload;
  payload.app_key = owner_.appKey;
  payload.device_key = owner_.device().deviceKeyOrNull();
  payload.timestamp = session->endTimestamp;
  payload.session_id = session->session_id;
  payload.duration = static_cast<float>(reported);
  const bool waiting = !session->session_id;
  session->isLocal = waiting;
  auto data = owner_.device().dataWithKey();
  data->sessionObject = session;
  session->stopRowId = LudexNetwork::QueueRequest(wire::compact(payload), Ludex::TAG_SESSION_STOP,
                                                  data, waiting, 0, *session->key);
}

// Works out again, from the saved durations, what Stop would have reported, for a stop that is
// queued only after the start's answer. A timer duration of 61.6 rounds to 62 and agrees with 62
// on the OS clock, so 62 is sent; a mismatch or a missing OS duration gives -1.
int32_t LudexSessionTracker::ReportedDuration(const SessionObject& session) {
  const int64_t o = session.durationOs.value_or(-1);
  if (session.wasPending) return narrow(o);
  const int64_t t = wholeSeconds(session.durationTimer.value_or(-1));
  return session.durationOs && timingSeemsOk(t, o) ? narrow(o) : -1;
}

bool LudexSessionTracker::Offline() const {
  return LudexNetwork::Unreachable() || owner_.device().Unreachable();
}

// Tells whether an answer to the start can still come. A record marked DELETE does not count, and
// ownership is checked because the row id alone may by now belong to another record.
bool LudexSessionTracker::StartWaiting(const SessionObject& session) const {
  const auto start = session.startRowId ? LudexNetwork::record(*session.startRowId) : nullptr;
  return start && start->status != ID_STATUS::DELETE && session.key &&
         ownedBy(*start, *session.key);
}

// Brings stops that are paused behind an unanswered start into the state Stop leaves when offline:
// no stopRowId, but an end time. SessionStartListener tells from exactly this pair that it has to
// queue the stop itself, which is why sessions without an end time are passed over.
void LudexSessionTracker::DeferHeldStops() {
  bool changed = false;
  for (const auto& [key, session] : *sessions) {
    if (!session || session->session_id || !session->stopRowId || !session->endTimeOs) continue;
    const auto stop = LudexNetwork::record(*session->stopRowId);
    if (!stop || stop->status != ID_STATUS::PAUSED || !StartWaiting(*session)) continue;
    // Never sent: it waits for the id that only the start's answer brings.
    LudexNetwork::Delete(*session->stopRowId);
    session->stopRowId.reset();
    changed = true;
  }
  if (changed) SaveSessions();
}

// Each checkpoint covers the time since the one before it, or since the start for the first: with
// a start at 0 and checkpoints at 60 and 150, the durations are 60 and 90. Returns the row id of
// the queued request.
std::optional<int32_t> LudexSessionTracker::Checkpoint() {
  const std::shared_ptr<SessionObject> session = currentSessionObject;
  if (!session || session->wasPending) {
    logger().Warn("Could not checkpoint session, no current session found");
    return std::nullopt;
  }
  float baseTimer = session->startTimeTimer;
  int64_t baseOs = session->startTimeOs.value_or(GetOSTimeSeconds());
  if (session->lastCheckpointKey) {
    if (auto* last = session->checkpoints.find(*session->lastCheckpointKey); last && *last) {
      baseTimer = (*last)->timeTimer.value_or(baseTimer);
      baseOs = (*last)->timeOs.value_or(baseOs);
    }
  }
  auto checkpoint = std::make_shared<ludex::Checkpoint>();
  checkpoint->timeTimer = timer;
  checkpoint->timeOs = GetOSTimeSeconds();
  checkpoint->timestamp = Now();
  checkpoint->key = FreshKey(session);
  // Added before EarnCheckpoint is called, so the count passed there includes this checkpoint and
  // is 1 for the first.
  session->checkpoints.set(*checkpoint->key, checkpoint);
  session->lastCheckpointKey = checkpoint->key;
  // A checkpoint is a sign of life too: if the run dies before the next mark, the session is ended
  // here.
  session->lastAliveTimer = checkpoint->timeTimer;
  session->lastAliveOs = checkpoint->timeOs;
  checkpoint->durationTimer = timer - baseTimer;
  checkpoint->durationOs = *checkpoint->timeOs - baseOs;
  const int64_t t = wholeSeconds(*checkpoint->durationTimer);
  const int64_t o = *checkpoint->durationOs;
  float earned = 0;
  int32_t reported = -1;
  if (timingSeemsOk(t, o)) {
    reported = narrow(o);
    earned = owner_.wallet().EarnCheckpoint(o, session->checkpoints.size());
  } else {
    logger().Info("Session checkpoint time mismatch T" + std::to_string(t) + " from OS" +
                  std::to_string(o));
  }
  SessionCheckpointPayload payload;
  payload.app_key = owner_.appKey;
  payload.device_key = owner_.device().deviceKeyOrNull();
  payload.timestamp = checkpoint->timestamp;
  payload.session_id = session->session_id;
  payload.duration = static_cast<float>(reported);
  const bool waiting = !session->session_id;
  session->isLocal = waiting;
  auto data = owner_.device().dataWithKey();
  // The data is given the checkpoint and not the session, so the correlation id passed below is
  // what ties the record to its session when checkpoints are released or orphans are looked for.
  data->checkpoint = checkpoint;
  checkpoint->rowId = LudexNetwork::QueueRequest(
      wire::compact(payload), Ludex::TAG_SESSION_CHECKPOINT, data, waiting, 0, *session->key);
  SaveSessions();
  logger().Info(std::string("Checkpoint") + (waiting ? " local" : "") + " session " +
                text(session->startRowId) + " worth " + floatToText(earned) + "LC");
  return checkpoint->rowId;
}

// Loads the saved sessions and brings each to its end or leaves it waiting for its start; none is
// resumed. SettleOrphans has to come last, because it compares the queue with the map and the stop
// row ids that recovery has just settled.
void LudexSessionTracker::InitializePendingSessions() {
  sessions = LudexCache::GetSessions();
  std::vector<std::string> dropped;
  // Stopping a recovered session changes the map; walk a copy of its entries.
  const std::vector<SessionMap::Entry> entries(sessions->begin(), sessions->end());
  for (const auto& [key, session] : entries) {
    if (session) RecoverSession(key, session, dropped);
  }
  for (const std::string& key : dropped) sessions->erase(key);
  LudexCache::SetSessions(sessions, false);
  SettleOrphans();
}

// Deletes queued stops and checkpoints that no session stands behind any more. Records being
// processed are left alone, as are those whose session key cannot be told.
void LudexSessionTracker::SettleOrphans() const {
  std::vector<int32_t> orphans;
  for (const auto& record : LudexNetwork::queue()) {
    if (record->status == ID_STATUS::DELETE || record->status == ID_STATUS::PROCESSING) continue;
    const bool stop = record->tag == Ludex::TAG_SESSION_STOP;
    const bool checkpoint = record->tag == Ludex::TAG_SESSION_CHECKPOINT;
    if (!stop && !checkpoint) continue;
    std::string key = record->correlationId;
    if (key.empty() && record->data && record->data->sessionObject) {
      key = record->data->sessionObject->key.value_or("");
    }
    if (key.empty()) continue;
    const auto* session = sessions->find(key);
    const bool gone = session == nullptr || !*session;
    // A session has one valid stop: if it names row 12 and the queue also holds its stop in row 9,
    // row 9 goes. An unset stopRowId matches no record, so a leftover stop goes then as well.
    if (stop && (gone || (*session)->stopRowId != record->rowId)) {
      orphans.push_back(record->rowId);
    } else if (checkpoint && gone && record->status == ID_STATUS::PAUSED) {
      orphans.push_back(record->rowId);
    }
  }
  for (int32_t rowId : orphans) {
    logger().Warn("Deleting request " + std::to_string(rowId) + " of a session that is settled");
    LudexNetwork::Delete(rowId);
  }
}

// Chooses by what the earlier run got to know. With a session_id, the stop is released or queued
// anew. Without one, everything hangs on the start: if that is still queued the session waits for
// its answer, otherwise no id can ever arrive and the key goes into `dropped`, which the caller
// erases after its walk.
void LudexSessionTracker::RecoverSession(const std::string& key,
                                         const std::shared_ptr<SessionObject>& session,
                                         std::vector<std::string>& dropped) {
  // Still queued for this session: a row id the cache names may have been issued again to
  // another record when the queue on disk was behind the cache.
  const auto held = [&](const std::optional<int32_t>& rowId) {
    const auto record = rowId ? LudexNetwork::record(*rowId) : nullptr;
    return record && record->status != ID_STATUS::DELETE && ownedBy(*record, key);
  };
  // Queues the stop the earlier run could not: paused until the start is confirmed.
  auto stopAgain = [&] {
    // Stop without a name works on the current session, so this one is put there for the call,
    // even if it has a name; Stop clears the pointer again. The wasPending flag makes it end at
    // its last moment alive instead of now.
    currentSessionObject = session;
    session->wasPending = true;
    Stop(std::nullopt, false);
  };
  if (session->session_id) ReleaseCheckpoints(*session);
  if (session->stopRowId && session->session_id) {
    logger().Info("Stop pending remote stop " + text(session->stopRowId) + " S" +
                  text(session->session_id));
    if (held(session->stopRowId)) {
      logger().Info("Stop is present on queue " + text(session->stopRowId));
      // Still held for the id, which the earlier run learnt but could not fill in.
      if (LudexNetwork::record(*session->stopRowId)->status == ID_STATUS::PAUSED) {
        LudexNetwork::ModifyPendingSessionStop(*session->stopRowId, session->session_id, true);
      }
    } else {
      stopAgain();
    }
  } else if (session->stopRowId) {
    logger().Warn("Stop pending remote start " + text(session->stopRowId));
    if (!held(session->startRowId)) {
      logger().Warn("Deleting session stop" + text(session->stopRowId) +
                    "with missing start session_id and queue data");
      if (held(session->stopRowId)) LudexNetwork::Delete(*session->stopRowId);
      dropped.push_back(key);
    } else if (held(session->stopRowId)) {
      // The stop is held before the start is let go, so that it cannot be sent ahead of it.
      LudexNetwork::Pause(*session->stopRowId);
      LudexNetwork::Unpause(*session->startRowId);
    } else {
      stopAgain();
    }
  } else if (session->session_id) {
    logger().Warn("Stop pending remote session " + text(session->startRowId) + " S" +
                  text(session->session_id));
    stopAgain();
  } else {
    logger().Warn("Start pending remote start " + text(session->startRowId));
    if (!held(session->startRowId)) {
      dropped.push_back(key);
    } else if (!session->endTimeOs) {
      stopAgain();
    }  // else stopped while offline: the start's answer queues its stop
  }
}

// Follows a queue record that got a new row id, so that sessions and checkpoints do not go on
// naming the old one.
void LudexSessionTracker::OnRowReplaced(const std::string& correlationId, int32_t oldRowId,
                                        int32_t newRowId) {
  auto move = [&](std::optional<int32_t>& rowId) {
    // An unset row id is unequal to every number and therefore stays unset.
    if (rowId != oldRowId) return false;
    rowId = newRowId;
    return true;
  };
  bool changed = false;
  auto relink = [&](const std::shared_ptr<SessionObject>& session) {
    if (!session) return;
    // The |= runs each move even after one has succeeded; a short-circuiting || would leave later
    // links on the old row id.
    changed |= move(session->startRowId);
    changed |= move(session->stopRowId);
    for (auto& [key, checkpoint] : session->checkpoints) {
      if (checkpoint) changed |= move(checkpoint->rowId);
    }
  };
  // Records of earlier versions carry no correlation id: every open session is a candidate.
  if (auto* session = sessions->find(correlationId)) {
    relink(*session);
  } else {
    for (auto& [key, session] : *sessions) relink(session);
  }
  if (changed) LudexCache::SaveCache();
}

// Takes just the key from the request's data and returns the tracker's own object, because that is
// the one SaveSessions writes. Null when the session is no longer in the map.
std::shared_ptr<SessionObject> LudexSessionTracker::GetSessionObject(
    const std::shared_ptr<LudexNetworkData>& data) {
  if (!data || !data->sessionObject) {
    logger().Warn("Network session object is null");
    return nullptr;
  }
  const auto& key = data->sessionObject->key;
  if (!key) {
    logger().Warn("Session object key is null");
    return nullptr;
  }
  auto* session = sessions->find(*key);
  if (session == nullptr || !*session) {
    logger().Warn("Session not found for key " + *key);
    return nullptr;
  }
  return *session;
}

void LudexSessionTracker::RunHooks(const std::vector<SessionHook>& hooks,
                                   std::optional<int32_t> rowId,
                                   const std::shared_ptr<LudexNetworkData>& data,
                                   const char* kind) {
  const LudexNetworkData empty;
  // Walks a copy, so a hook may add or remove listeners while it runs. A hook that throws a
  // std::exception is logged and the next one still gets its turn.
  for (const SessionHook& hook : std::vector<SessionHook>(hooks)) {
    if (!hook) continue;
    try {
      hook(rowId, data ? *data : empty);
    } catch (const std::exception& e) {
      logger().Error(std::string("Session ") + kind + " listener failed: " + e.what());
    }
  }
}

// Takes in the session_id and sets free what waited for it. A server error is passed to the owner,
// whose result is returned; the other paths return nothing.
std::optional<bool> LudexSessionTracker::SessionStartListener(
    const RequestEvent& requestEvent, const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) {
    logger().Error("Error on session start listener");
    return std::nullopt;
  }
  const auto contents = wire::readContents<SessionStartContents>(requestEvent);
  if (!contents) {
    logger().Error("Error session start invalid data");
    return std::nullopt;
  }
  if (contents->error) return owner_.HandleServerError(*contents, data);
  const auto session = GetSessionObject(data);
  if (!session) return std::nullopt;
  if (!contents->session_id) {
    // Nothing to confirm with; the stop keeps waiting and the next start-up recovers it.
    logger().Warn("Session start answer without session_id");
    return std::nullopt;
  }
  session->session_id = contents->session_id;
  // Checkpoints queued before the confirmation wait paused for the id too; they go first, so
  // that the service sees them before the stop.
  ReleaseCheckpoints(*session);
  if (session->stopRowId) {
    LudexNetwork::ModifyPendingSessionStop(*session->stopRowId, session->session_id, true);
  } else if (session->endTimeOs) {
    QueueStop(session, ReportedDuration(*session));  // stopped while offline
  }
  // Comes after QueueStop, so the cache gets the session_id and the new stopRowId together.
  SaveSessions();
  logger().Info("Started session " + text(session->startRowId) + " S" + text(session->session_id));
  RunHooks(sessionStartListeners, session->startRowId, data, "start");
  return std::nullopt;
}

std::optional<bool> LudexSessionTracker::SessionStopListener(
    const RequestEvent& requestEvent, const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) {
    logger().Error("Error on session stop listener");
    return std::nullopt;
  }
  const auto contents = wire::readContents<SessionStopContents>(requestEvent);
  if (!contents) {
    logger().Error("Error session stop invalid data");
    return std::nullopt;
  }
  if (contents->error) return owner_.HandleServerError(*contents, data);
  auto session = GetSessionObject(data);
  if (!session) {
    logger().Warn("(Stop) No session object, using remote");
    // The copy in the request's data still serves the log and the hooks when the map no longer has
    // the session.
    session = data ? data->sessionObject : nullptr;
  }
  if (!session) return std::nullopt;
  logger().Info(std::string("Stopped ") + (session->wasPending ? "pending " : "") + "session " +
                text(session->startRowId) + " S" + text(session->session_id) + " duration s" +
                wire::wholeText(std::trunc(contents->duration)) + " t" +
                wire::wholeText(std::nearbyint(session->durationTimer.value_or(0))));
  owner_.wallet().CheckCoins(*contents, false);
  owner_.wallet().CheckActive(*contents);
  // The local pointer keeps the object alive after the erase, so the hooks below can still be
  // given its row id. The wallet is updated before they run.
  if (session->key) sessions->erase(*session->key);
  SaveSessions();
  RunHooks(sessionStopListeners, session->stopRowId, data, "stop");
  return std::nullopt;
}

// Reports the answer without touching the session: the checkpoint stays in its map, where the next
// Checkpoint call measures from it.
std::optional<bool> LudexSessionTracker::SessionCheckpointListener(
    const RequestEvent& requestEvent, const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) {
    logger().Error("Error on session checkpoint listener");
    return std::nullopt;
  }
  const auto contents = wire::readContents<SessionCheckpointContents>(requestEvent);
  if (!contents) {
    logger().Error("Error session checkpoint invalid data");
    return std::nullopt;
  }
  if (contents->error) return owner_.HandleServerError(*contents, data);
  const auto checkpoint = data ? data->checkpoint : nullptr;
  logger().Info(
      "Checkpoint session S" + text(contents->session_id) + " duration s" +
      wire::wholeText(std::trunc(contents->duration)) + " t" +
      wire::wholeText(std::nearbyint(checkpoint ? checkpoint->durationTimer.value_or(0) : 0)));
  RunHooks(sessionCheckpointListeners, checkpoint ? checkpoint->rowId : std::nullopt, data,
           "checkpoint");
  return std::nullopt;
}

// Handles a stop that the service got before it knew the start. With a session_id at hand, the
// stop is given it once, on the first such error, and later errors are just counted; without one,
// the stop is paused until the start's answer brings it.
void LudexSessionTracker::HandleNoSessionStartError(const ErrorContents& /*contents*/,
                                                    const std::shared_ptr<LudexNetworkData>& data) {
  logger().Warn("Received session stop before session start");
  const auto session = GetSessionObject(data);
  if (!session) return;
  if (session->session_id) {
    if (session->retries <= 0 && session->stopRowId) {
      LudexNetwork::ModifyPendingSessionStop(*session->stopRowId, session->session_id, false);
    }
    // Stops counting at the largest value, since a signed overflow would be undefined.
    if (session->retries < INT32_MAX) ++session->retries;
    SaveSessions();
  } else if (session->stopRowId) {
    LudexNetwork::Pause(*session->stopRowId);
  }
}

}  // namespace ludex
