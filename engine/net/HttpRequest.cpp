/*
 * Records the single outcome of an exchange: whichever of finish(), fail() or cancel() comes first
 * sets done_, and later calls change nothing.
 */
#include "engine/net/HttpRequest.h"

#include <utility>

namespace engine {

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

void HttpRequest::cancel() {
  // Without this check a late cancel would mark an answered request as cancelled.
  if (done_) return;
  cancelled_ = true;
  fail("cancelled");
}

void HttpRequest::finish(long status, std::string body) {
  if (done_) return;
  done_ = true;
  status_ = status;
  body_ = std::move(body);
}

void HttpRequest::fail(std::string error) {
  if (done_) return;
  done_ = true;
  transportError_ = true;
  error_ = std::move(error);
}

}  // namespace engine
