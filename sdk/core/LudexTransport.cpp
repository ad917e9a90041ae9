/*
 * Chooses the transport that carries the SDK's requests: an installed one if there is one,
 * otherwise a thin wrapper around the engine's HTTP client.
 */
#include "ludex/LudexTransport.h"

#include "engine/net/HttpClient.h"

namespace ludex {
namespace {

// The engine's HTTP client, progressed by the runtime once per frame.
class EngineTransport : public LudexTransport {
 public:
  std::shared_ptr<engine::HttpRequest> post(const std::string& url, const Headers& headers,
                                            const std::string& body,
                                            double timeoutSeconds) override {
    return engine::HttpClient::instance().post(url, headers, body, timeoutSeconds);
  }
  bool waitFor(const engine::HttpRequest& request, double maxSeconds) override {
    return engine::HttpClient::instance().waitFor(request, maxSeconds);
  }
};

std::shared_ptr<LudexTransport>& slot() {
  static std::shared_ptr<LudexTransport> transport;
  return transport;
}

}  // namespace

// Installing null brings back the engine's client.
void LudexTransport::install(std::shared_ptr<LudexTransport> transport) {
  slot() = std::move(transport);
}

// The reference does not own the transport. Fetch it anew for each use, since install may destroy
// the one it replaces.
LudexTransport& LudexTransport::current() {
  static EngineTransport engineTransport;
  return slot() ? *slot() : engineTransport;
}

}  // namespace ludex
