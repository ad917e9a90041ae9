#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ludex/LudexNetworkData.h"
#include "ludex/SessionObject.h"

namespace ludex {

class Ludex;
struct RequestEvent;
struct ErrorContents;

// Play sessions on two clocks: start, checkpoint and stop queued for the service, the
// service's answers, and the recovery of sessions left open by earlier runs.
class LudexSessionTracker {
 public:
  // (start, stop or checkpoint row id, context); the result is not used.
  using SessionHook = std::function<bool(std::optional<int32_t>, const LudexNetworkData&)>;

  static constexpr float DURATION_TOLERANCE = 5.0f;

  explicit LudexSessionTracker(Ludex& owner) : owner_(owner) {}

  std::shared_ptr<SessionMap> sessions = std::make_shared<SessionMap>();
  std::shared_ptr<SessionObject> currentSessionObject;
  bool pauseTimer = false;
  float timer = 0;  // the play-time clock, seconds
  std::vector<SessionHook> sessionStopListeners;
  std::vector<SessionHook> sessionStartListeners;
  std::vector<SessionHook> sessionCheckpointListeners;

  std::optional<int32_t> Start(std::optional<std::string> sessionName,
                               int32_t expectedDurationSeconds);
  std::optional<int32_t> Stop(std::optional<std::string> sessionName, bool preserve);
  std::optional<int32_t> Checkpoint();
  // Advances the play-time clock by one frame while the application has focus.
  void Advance(float seconds);
  void InitializePendingSessions();
  // Notes that the automatic session is alive now (focus loss), for a later recovery.
  void MarkAlive();

  std::optional<bool> SessionStartListener(const RequestEvent& requestEvent,
                                           const std::shared_ptr<LudexNetworkData>& data);
  std::optional<bool> SessionStopListener(const RequestEvent& requestEvent,
                                          const std::shared_ptr<LudexNetworkData>& data);
  std::optional<bool> SessionCheckpointListener(const RequestEvent& requestEvent,
                                                const std::shared_ptr<LudexNetworkData>& data);
  void HandleNoSessionStartError(const ErrorContents& contents,
                                 const std::shared_ptr<LudexNetworkData>& data);
  // The service cannot be reached: stops held for starts that have not gone out are taken back;
  // each start's answer queues its stop. So an offline session holds one queued record.
  void DeferHeldStops();
  // The queue re-queued a record of a session under a new row id.
  void OnRowReplaced(const std::string& correlationId, int32_t oldRowId, int32_t newRowId);

  static int64_t GetOSTimeSeconds();
  static std::string Now();

 private:
  std::shared_ptr<SessionObject> GetSessionObject(const std::shared_ptr<LudexNetworkData>& data);
  void RecoverSession(const std::string& key, const std::shared_ptr<SessionObject>& session,
                      std::vector<std::string>& dropped);
  void RunHooks(const std::vector<SessionHook>& hooks, std::optional<int32_t> rowId,
                const std::shared_ptr<LudexNetworkData>& data, const char* kind);
  std::string FreshKey(const std::shared_ptr<SessionObject>& within = nullptr) const;
  void SaveSessions() const;
  void QueueStop(const std::shared_ptr<SessionObject>& session, int32_t reported);
  // The duration a stop of the session reports: its system-clock seconds when both clocks
  // agree (or it was taken over), else -1.
  static int32_t ReportedDuration(const SessionObject& session);
  // The service was found unreachable, by the queue or by the initialisation.
  bool Offline() const;
  // The session's start is still queued.
  bool StartWaiting(const SessionObject& session) const;
  // A session taken over from an earlier run ends at its stop, else its last moment alive.
  void EndPendingSession(SessionObject& session) const;
  // Deletes queued stops and held checkpoints that no open session will ever release: those of
  // sessions that are gone and stops that a later stop replaced.
  void SettleOrphans() const;
  // Fills the confirmed id into the session's checkpoints still held for it.
  void ReleaseCheckpoints(const SessionObject& session) const;

  Ludex& owner_;
};

}  // namespace ludex
