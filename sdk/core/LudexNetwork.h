#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "ludex/LudexErrorCodes.h"
#include "ludex/LudexLog.h"
#include "ludex/LudexNetworkData.h"
#include "sdk/core/LudexNetworkObject.h"
#include "sdk/core/RequestEvent.h"
#include "sdk/core/SignedJson.h"

namespace ludex {

// Sends every request of the SDK. Session and event requests go through a persistent queue,
// one at a time from the frame loop; initialisation, sync and gift requests go directly. Every
// body is signed with HMAC-SHA256 under the application key and secret, the device key and the
// cache's counter. One queue per process.
class LudexNetwork : public LudexErrorCodes {
 public:
  // Returns false to have the record retried, true or nothing when it is done.
  using ResultListener = std::function<std::optional<bool>(
      const RequestEvent&, const std::shared_ptr<LudexNetworkData>&)>;
  using RequestCallback = std::function<void(const RequestEvent&)>;
  // A record was queued again under a new row id (correlation id, old row id, new row id).
  using RowReplaced = std::function<void(const std::string&, int32_t, int32_t)>;

  static constexpr int CHECK_INTERVAL = 60;
  static constexpr int MAX_WORKERS = 1;
  static constexpr int RETRY_ERROR_INTERVAL = 5;
  static constexpr int NUM_ERROR_RETRIES = 5;
  static constexpr const char* FILENAME_DATABASE = "network.lx";
  // The changes since the queue file was last written whole (see LudexQueueJournal).
  static constexpr const char* FILENAME_JOURNAL = "network.lx.journal";
  // Every exchange ends by this many seconds, as a transport failure when no answer came; a
  // queued request that timed out is sent again later.
  static constexpr double REQUEST_TIMEOUT_SECONDS = 10.0;
  // Transport failures, 5xx and unreadable answers hold the queue for a delay that doubles per
  // failure in a row, up to the cap; they do not use up a record's retries.
  static constexpr double BACKOFF_BASE_SECONDS = 1.0;
  static constexpr double BACKOFF_CAP_SECONDS = 60.0;

  static LudexLog& logger();

  // The dispatcher runs the request routines (the main component).
  static void Initialize(engine::Component* dispatcher, std::string appKey, std::string appSecret);
  static void LoadQueue();
  // Writes the whole file at once, atomically, and empties the journal; waits for it.
  static void SaveQueue();
  // At the end of a frame: hands what changed to the journal, written in the background.
  static void SaveIfChanged();
  // Returns once every change handed over is on disk, the cache's included.
  static void WaitForWrites();
  // The cache file's next content, written in order with the queue's changes (see
  // LudexQueueJournal).
  static void WriteCache(std::string text);

  static void SetTagParameters(const std::string& tag, ResultListener callback,
                               const std::string& url);
  // The new row id; none (logged) when the tag has no address.
  static std::optional<int32_t> QueueRequest(const std::string& json, const std::string& tag,
                                             std::shared_ptr<LudexNetworkData> data = nullptr,
                                             bool paused = false, int32_t retries = 0,
                                             const std::string& correlationId = {});
  static void SetRowReplacedListener(RowReplaced listener);
  // Told when the service stops answering (the first failure after an answer).
  static void SetUnreachableListener(std::function<void()> listener);
  // The last exchange of the queue found no service, and none has reached it since.
  static bool Unreachable();
  static void Pause(std::optional<int32_t> rowId = std::nullopt);
  static void Unpause(std::optional<int32_t> rowId = std::nullopt);
  static bool Delete(int32_t rowId);
  static std::shared_ptr<LudexNetworkData> GetQueueData(int32_t rowId);
  // With keylessOnly, only the records made before any key was known: those a run left behind
  // when it was ended after the key was stored but before its records were keyed.
  static void ModifyPendingDeviceKey(const std::string& newDeviceKey, bool keylessOnly = false);
  static void ModifyPendingSessionStop(int32_t rowId, std::optional<int32_t> session_id,
                                       bool unpause = false);

  // Every frame: a sending pass every CHECK_INTERVAL frames, a retry pass every
  // RETRY_ERROR_INTERVAL passes.
  static void Update();

  // Sends one signed request outside the queue and hands the outcome to the callback; a valid
  // state correction is answered by sending once more. Run it on the main component.
  static engine::Routine RequestPost(std::string url, std::string json, RequestCallback callback,
                                     bool isRetry = false, std::string idempotencyKey = {});

  // The outcome of a finished exchange: HTTP failures, the answer object, a state correction.
  static RequestEvent GenerateRequestEvent(const std::shared_ptr<engine::HttpRequest>& request,
                                           const SignedJson& signedJson);
  // Nullopt when the body is not a JSON object. Consumes one counter value.
  static std::optional<SignedJson> SignJson(const std::string& json);
  // Lower-case hexadecimal HMAC-SHA256 of message under secret.
  static std::string ComputeHmacSha256(const std::string& message, const std::string& secret);
  static bool VerifyStateCorrection(const std::string& stateCorrectionHash,
                                    const SignedJson& signedJson);
  // The counter change a correction hash spells: one bit per letter, upper case 1, extended on
  // the left by its first bit. Nullopt without letters or with more than 64.
  static std::optional<int64_t> DecodeStateCorrection(const std::string& stateCorrectionHash);

  // Inspection.
  static const std::vector<std::shared_ptr<LudexNetworkObject>>& queue();
  static std::shared_ptr<LudexNetworkObject> record(int32_t rowId);
  static bool paused();
  static int isWorking();
  static int32_t requestId();

  // Records not yet done (waiting, held, in flight or to be retried).
  static size_t PendingRequests();
  // Sends what is ready at once, in order, until nothing is left or the time is up; stops at the
  // first failure. True when nothing is left. For quitting and for hosts without frames.
  static bool Flush(double timeoutSeconds);
  // Whether the outcome asks for the same request again later.
  static bool Retryable(const RequestEvent& event);
  static void SetBackoff(double baseSeconds, double capSeconds);
  // Seconds until the queue sends again after failures; 0 when it is not waiting.
  static double BackoffRemaining();

  // The journal is folded into the queue file once it is past this size (and twice the file's).
  static void SetJournalFoldBytes(size_t bytes);
  static void SetRequestTimeout(double seconds);
  static double requestTimeout();
  // Forgets the queue, the tags and the dispatcher, as a new process would start.
  static void Reset();

 private:
  static engine::Routine QueueRequestPost(std::shared_ptr<LudexNetworkObject> record);
  static engine::Routine Exchange(std::string url, std::string json, std::string idempotencyKey,
                                  std::shared_ptr<RequestEvent> out);
  // Signs and posts; null (logged) when the body is not a JSON object.
  static std::shared_ptr<engine::HttpRequest> Post(const std::string& url, const std::string& json,
                                                   const std::string& idempotencyKey,
                                                   SignedJson& signedJson);
  // Hands a queued request's outcome on: kept for later, or to its listener.
  static void Complete(const RequestEvent& event,
                       const std::shared_ptr<LudexNetworkObject>& record);
  static void RequestListener(const RequestEvent& requestEvent,
                              const std::shared_ptr<LudexNetworkObject>& queueObject);
  static void ProcessQueue(ID_STATUS status, const std::optional<std::string>& specificTag = {},
                           const std::function<void()>& onComplete = {});
  static void HandleRequestErrors();
  // Queues a copy of the record with a new body and status; tells the owner its new row id.
  static std::optional<int32_t> Requeue(const LudexNetworkObject& old, const std::string& json,
                                        bool paused, int32_t retries);
};

}  // namespace ludex
