#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Non-blocking HTTP client. Transfers progress only inside poll(), which the frame loop calls
// once per frame on the main thread; there are no threads. Never throws: every failure ends up
// in the returned request as a transport error.
class HttpClient {
 public:
  static HttpClient& instance();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // timeoutSeconds <= 0 means no time-out; a time-out ends the exchange as a transport failure.
  std::shared_ptr<HttpRequest> post(const std::string& url, const HttpHeaders& headers,
                                    const std::string& body, double timeoutSeconds = 30.0);
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpHeaders& headers,
                                   double timeoutSeconds = 30.0);

  // Progresses every transfer without blocking and completes the finished ones.
  void poll();
  // Blocks up to maxSeconds, polling, until the request is done (for tools and tests, not for
  // the frame loop). Returns request.done().
  bool waitFor(const HttpRequest& request, double maxSeconds);

  // Transfers still running (cancelled ones no longer count).
  size_t activeCount() const;
  void cancelAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
