#pragma once

// The stand-in rewards service run inside the test process, on free loopback ports, with a clock
// that follows the SDK's test clock: the service bounds what it pays by its own clock, so play
// that a test fast-forwards must pass on the service's clock too.

#include <atomic>
#include <string>
#include <vector>

#include "apps/ludex-service/ServiceServer.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/time/TestClock.h"
#include "sdk/AdminClient.h"
#include "sdk/LudexTestKit.h"

namespace ludex::testkit {

class InProcessService {
 public:
  InProcessService() {
    ludex_service::ServiceOptions options;
    options.port = 0;
    options.adminPort = 0;
    options.db = (dir_.path() / "service.db").string();
    server_ = std::make_unique<ludex_service::ServiceServer>(
        options, [this] { return now(); }, [](const std::string&) {});
    std::string error;
    started_ = server_->start(error);
  }
  ~InProcessService() {
    server_->stop();
    follow(nullptr);
  }
  InProcessService(const InProcessService&) = delete;
  InProcessService& operator=(const InProcessService&) = delete;

  // The service's clock reads this test clock (null: the real one) until told otherwise.
  void follow(engine::TestClock* clock) { clock_.store(clock); }

  bool running() const { return started_; }
  std::string url() const { return server_->baseAddress(); }
  ludex_service::ServiceServer& server() { return *server_; }

  engine::Json admin(const std::string& path, const std::string& body = "") const {
    return client().admin(path, body);
  }
  engine::Json state() const { return client().state(); }
  std::vector<engine::Json> events(const std::string& name) const { return client().events(name); }

 private:
  AdminClient client() const { return AdminClient(server_->adminAddress(), server_->adminToken()); }
  int64_t now() const {
    if (const engine::TestClock* clock = clock_.load()) {
      return (clock->utcTicks() - engine::DateTime::UnixEpochTicks) /
             engine::DateTime::TicksPerSecond;
    }
    return ludex_service::systemSeconds();
  }

  TempDir dir_;
  std::atomic<engine::TestClock*> clock_{nullptr};
  std::unique_ptr<ludex_service::ServiceServer> server_;
  bool started_ = false;
};

}  // namespace ludex::testkit
