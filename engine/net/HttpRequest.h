#pragma once

#include <string>

namespace engine {

// One HTTP exchange, shared between the client that runs it and the caller that waits for it.
// done() becomes true exactly once: when an answer arrived (any status), the transfer failed,
// timed out, or was cancelled. An HTTP error status is not a transport error.
class HttpRequest {
 public:
  explicit HttpRequest(std::string url = {});

  const std::string& url() const { return url_; }
  bool done() const { return done_; }
  bool transportError() const { return transportError_; }
  // HTTP status of the answer; 0 without one.
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  // Why the transfer failed; empty after an answer.
  const std::string& error() const { return error_; }
  bool cancelled() const { return cancelled_; }

  // Ends the exchange as a transport failure; the client drops the transfer at its next poll.
  void cancel();

  // Set by whoever runs the exchange. A request that is already done keeps its first outcome.
  void finish(long status, std::string body);
  void fail(std::string error);

 private:
  std::string url_;
  bool done_ = false;
  bool transportError_ = false;
  bool cancelled_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace engine
