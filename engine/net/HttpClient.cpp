/*
 * Runs HTTP exchanges on one curl multi handle, driven from poll() on the calling thread. A get or
 * post builds a Transfer, hands its easy handle to the multi handle and returns a shared
 * HttpRequest. Each poll() first drops requests that were ended from outside, then lets curl move
 * data, then passes finished results to their requests. Setup errors come back as an already
 * failed request, so callers have one place to check. An easy handle must leave the multi handle
 * before its Transfer is destroyed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace engine {
namespace {

// One running exchange: the curl handle and everything it points to while it runs.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // curl keeps raw pointers to received and errorBuffer, so a running Transfer must stay at one
  // address; the list holds it by unique_ptr, which lets the vector grow without moving it.
  std::string received;
  std::shared_ptr<HttpRequest> request;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

// An exception must not unwind through curl's C code, so a failed append is turned into a short
// count.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
  try {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
  } catch (...) {
    return 0;  // makes curl abort the transfer with a write error
  }
}

// A line break inside a name or value would end the header early and start another one.
bool hasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// "Name: value"; curl needs "Name;" to send a header with an empty value.
std::string headerLine(const std::string& name, const std::string& value) {
  return value.empty() ? name + ";" : name + ": " + value;
}

bool addHeaders(Transfer& transfer, const HttpHeaders& headers) {
  for (const auto& [name, value] : headers) {
    if (name.empty() || hasLineBreak(name) || hasLineBreak(value)) return false;
    // On failure the append returns null and leaves the old list intact, so the member changes
    // only after the check and the destructor can still free it.
    curl_slist* next = curl_slist_append(transfer.headers, headerLine(name, value).c_str());
    if (next == nullptr) return false;
    transfer.headers = next;
  }
  // Without this curl waits for a 100-continue that many servers never send.
  curl_slist* next = curl_slist_append(transfer.headers, "Expect:");
  if (next == nullptr) return false;
  transfer.headers = next;
  return true;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;

  Impl() {
    initCurlOnce();
    multi = curl_multi_init();
  }

  // fail() leaves finished requests untouched and ends the rest, so nobody holding one waits for
  // ever. Handles leave multi before clear() frees them, and multi itself goes last.
  ~Impl() {
    for (auto& transfer : transfers) {
      transfer->request->fail("client shut down");
      detach(*transfer);
    }
    transfers.clear();
    if (multi != nullptr) curl_multi_cleanup(multi);
  }

  void detach(Transfer& transfer) const { curl_multi_remove_handle(multi, transfer.easy); }

  std::shared_ptr<HttpRequest> start(const std::string& url, const HttpHeaders& headers,
                                     const std::string* body, double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>(url);
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy = curl_easy_init();
    if (multi == nullptr || transfer->easy == nullptr) {
      request->fail("HTTP client unavailable");
      return request;
    }
    if (!addHeaders(*transfer, headers)) {
      request->fail("invalid request header");
      return request;
    }
    if (!configure(*transfer, url, body, timeoutSeconds)) {
      request->fail(transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer
                                                     : "invalid request options");
      return request;
    }
    if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
      request->fail("could not start the transfer");
      return request;
    }
    // From here the list co-owns the request, so the exchange goes on even if the caller drops its
    // pointer.
    transfers.push_back(std::move(transfer));
    return request;
  }

  static bool configure(Transfer& t, const std::string& url, const std::string* body,
                        double timeoutSeconds) {
    CURL* e = t.easy;
    bool ok = curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t.received) == CURLE_OK;
    if (timeoutSeconds > 0) {
      // 0.0004 s would truncate to 0 ms, which curl takes as no time-out, so the least is 1.
      const long ms = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
      ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK;
    }
    if (body == nullptr) {
      return ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    // The size goes first because COPYPOSTFIELDS copies that many bytes at once; the body may
    // therefore contain zero bytes, and the caller may free it after post() returns.
    ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                static_cast<curl_off_t>(body->size())) == CURLE_OK;
    return ok && curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body->data()) == CURLE_OK;
  }

  void dropCancelled() {
    auto cancelled = [this](const std::unique_ptr<Transfer>& t) {
      if (!t->request->done()) return false;
      // remove_if may destroy this Transfer by moving another over it, so it has to be detached
      // before the predicate returns.
      detach(*t);
      return true;
    };
    transfers.erase(std::remove_if(transfers.begin(), transfers.end(), cancelled), transfers.end());
  }

  static void complete(Transfer& transfer, CURLcode result) {
    // CURLE_OK only says that an answer arrived: a 404 goes to finish() too, as does a 302, since
    // redirects are not followed.
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      transfer.request->finish(status, std::move(transfer.received));
      return;
    }
    transfer.request->fail(transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer
                                                           : curl_easy_strerror(result));
  }

  void readFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(transfers.begin(), transfers.end(),
                             [&](const auto& t) { return t->easy == message->easy_handle; });
      if (it == transfers.end()) continue;
      // The message is no longer valid once its handle is removed, so the result is read before
      // detach(); the erase that frees the handle comes last.
      complete(**it, message->data.result);
      detach(**it);
      transfers.erase(it);
    }
  }

  void poll() {
    dropCancelled();
    // A null multi never gets past here, since start() adds no transfer without one.
    if (transfers.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    readFinished();
  }
};

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const HttpHeaders& headers,
                                              const std::string& body, double timeoutSeconds) {
  return impl_->start(url, headers, &body, timeoutSeconds);
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, const HttpHeaders& headers,
                                             double timeoutSeconds) {
  return impl_->start(url, headers, nullptr, timeoutSeconds);
}

void HttpClient::poll() { impl_->poll(); }

bool HttpClient::waitFor(const HttpRequest& request, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
  // Polls before looking at the time, so a maxSeconds of 0 or less still makes one pass.
  while (true) {
    poll();
    if (request.done()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // With 120 ms left a round waits at most 50, with 20 ms left at most 20; activity on a
    // transfer ends the wait sooner.
    const int waitMs = static_cast<int>(std::min<long long>(left.count(), 50));
    curl_multi_poll(impl_->multi, nullptr, 0, waitMs, nullptr);
  }
}

size_t HttpClient::activeCount() const {
  // A request cancelled since the last poll is still in the list, so the list's size alone would
  // be too high.
  return static_cast<size_t>(std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                                           [](const auto& t) { return !t->request->done(); }));
}

void HttpClient::cancelAll() {
  for (auto& transfer : impl_->transfers) transfer->request->cancel();
  impl_->dropCancelled();
}

}  // namespace engine
