#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apps/ludex-service/ServiceServer.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"

namespace ludex_service::testing {

// The client's half of the state-correction rule: letters spell delta (upper = 1), the first
// bit fills up to 64, and the lower-case hash must be the hex HMAC of the decimal delta.
std::optional<int64_t> decodeCorrection(const std::string& hash, const std::string& keyText);

// Runs the service in-process on free loopback ports with a database in a temporary folder and
// a clock the test moves, and talks to it over HTTP like the client SDK does.
class ServiceHarness : public ::testing::Test {
 public:
  struct Reply {
    long status = 0;
    engine::Json body;
    std::string sentBody;
    std::string signature;
    std::string keyText;
    int64_t state = 0;
  };

 protected:
  void SetUp() override;
  void TearDown() override;

  void startService(const std::string& appKey);
  void stopService();

  // Adds "state" = the next counter, writes the body as indented JSON and signs it with the
  // current application key and secret, as the client does.
  Reply call(const std::string& endpoint, engine::Json body);
  Reply callWithState(const std::string& endpoint, engine::Json body, int64_t state,
                      const std::string& idempotencyKey = "");
  // As call(), with an "Idempotency-Key" header.
  Reply callKeyed(const std::string& endpoint, engine::Json body, const std::string& key);
  // Sends text as it is, with the given headers.
  Reply raw(const std::string& path, const std::string& body, const engine::HttpHeaders& headers);
  Reply admin(const std::string& path, const std::string& body = "");  // POST; "" for GET
  // An admin POST with exactly these headers.
  Reply adminWith(const std::string& path, const std::string& body,
                  const engine::HttpHeaders& headers);

  std::string keyTextFor(const engine::Json& body, int64_t state) const;
  std::string sign(const std::string& keyText, const std::string& text) const;

  engine::Json initializePayload() const;
  engine::Json syncPayload(const std::string& deviceKey) const;
  engine::Json startPayload(const std::string& deviceKey) const;
  engine::Json stopPayload(const std::string& deviceKey, engine::Json sessionId,
                           engine::Json duration, const std::string& type = "stop") const;

  std::string newDevice();
  int64_t startSession(const std::string& deviceKey);
  engine::Json state();
  std::vector<std::string> logLines();

  std::atomic<int64_t> now_{1'700'000'000};
  int64_t counter_ = 0;
  std::string appKey_ = "test-app";
  std::string appSecret_ = "test-secret-4f1d";
  std::filesystem::path dir_;
  std::unique_ptr<ServiceServer> server_;
  engine::HttpClient http_;

 private:
  Reply exchange(const std::string& url, const std::string* body,
                 const engine::HttpHeaders& headers);

  std::mutex logMutex_;
  std::vector<std::string> log_;
};

}  // namespace ludex_service::testing
