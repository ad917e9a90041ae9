#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace ludex {

// How the SDK's requests reach the service. The default sends them with the engine's HTTP
// client; a game on another engine, or a test, installs its own. Requests are progressed by the
// host's frame loop; waitFor is used only where no frame runs (quitting, Flush).
class LudexTransport {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  virtual ~LudexTransport() = default;

  // Starts a POST; the returned exchange becomes done with an answer or a transport failure.
  virtual std::shared_ptr<engine::HttpRequest> post(const std::string& url, const Headers& headers,
                                                    const std::string& body,
                                                    double timeoutSeconds) = 0;
  // Progresses exchanges until this one is done or the time is up; returns whether it is done.
  virtual bool waitFor(const engine::HttpRequest& request, double maxSeconds) = 0;

  // null: the engine's HTTP client again.
  static void install(std::shared_ptr<LudexTransport> transport);
  static LudexTransport& current();
};

}  // namespace ludex
