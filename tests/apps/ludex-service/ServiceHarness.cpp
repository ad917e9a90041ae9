/*
 * Runs a real service on local ports for each test and talks to it over HTTP as a client or an
 * admin. Client calls pass through callWithState(), which adds a counter, signs the text and hands
 * it to raw(); admin calls add the bearer token or headers chosen by the test. All of them end in
 * exchange(), which sends, waits and parses the answer. The service reads its time from now_ and
 * writes its log into log_, which its threads share with the test under logMutex_.
 */
#include "ServiceHarness.h"

#include <cctype>

#include "engine/crypto/Crypto.h"

namespace ludex_service::testing {

// Reads a signed number hidden in the letter case of a hex HMAC: an upper-case letter is a 1, a
// lower-case one a 0, and digits carry nothing. The result counts only if the HMAC of that number
// under keyText gives the same hash, so a wrong key or changed letters yield nullopt.
std::optional<int64_t> decodeCorrection(const std::string& hash, const std::string& keyText) {
  std::string bits;
  std::string lower;
  for (char c : hash) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) bits += std::isupper(u) ? '1' : '0';
    lower += static_cast<char>(std::tolower(u));
  }
  // Without letters there is no sign bit to copy, and more than 64 bits would not fit the result.
  if (bits.empty() || bits.size() > 64) return std::nullopt;
  // Extends the sign by repeating the first bit up to 64 places: the letters aBc give 010 and so
  // 2, while Bc gives 10 and so -2.
  bits = std::string(64 - bits.size(), bits[0]) + bits;
  uint64_t value = 0;
  for (char b : bits) value = (value << 1) | (b == '1' ? 1u : 0u);
  const auto delta = static_cast<int64_t>(value);
  const std::string expected =
      engine::crypto::toHex(engine::crypto::hmacSha256(keyText, std::to_string(delta)));
  if (expected != lower) return std::nullopt;
  return delta;
}

void ServiceHarness::SetUp() {
  // The random part of the name keeps test runs at the same time out of each other's database.
  dir_ = std::filesystem::temp_directory_path() /
         ("ludex-service-test-" + engine::crypto::toHex(engine::crypto::randomBytes(6)));
  std::filesystem::create_directories(dir_);
  startService(appKey_);
}

// The server goes first because it works on the database in this folder. The error_code overload
// keeps a failed removal from throwing.
void ServiceHarness::TearDown() {
  stopService();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// The database path is the same on each call, so a test can stop the service and start it again on
// its old records. Port 0 lets the system pick free ports, which is why requests ask server_ for
// its addresses.
void ServiceHarness::startService(const std::string& appKey) {
  appKey_ = appKey;
  ServiceOptions options;
  options.port = 0;
  options.adminPort = 0;
  options.db = (dir_ / "service.db").string();
  options.appKey = appKey_;
  options.appSecret = appSecret_;
  server_ = std::make_unique<ServiceServer>(
      options, [this] { return now_.load(); },
      [this](const std::string& line) {
        // Lines arrive from the server's threads while the test may be reading the list.
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
      });
  std::string error;
  ASSERT_TRUE(server_->start(error)) << error;
}

void ServiceHarness::stopService() {
  if (server_) server_->stop();
  server_.reset();
}

// Joins app key, device key, app secret and counter, in this order, as the service must do to
// reach the same signature. A device key that is not text adds nothing, just like a missing one,
// so tests can sign such bodies too.
std::string ServiceHarness::keyTextFor(const engine::Json& body, int64_t state) const {
  const std::string counter = std::to_string(state);
  if (!body.contains("device_key")) return appKey_ + appSecret_ + counter;
  const auto& member = body["device_key"];
  return appKey_ + (member.is_string() ? member.get<std::string>() : "") + appSecret_ + counter;
}

std::string ServiceHarness::sign(const std::string& keyText, const std::string& text) const {
  return engine::crypto::base64Encode(engine::crypto::hmacSha256(keyText, text));
}

ServiceHarness::Reply ServiceHarness::call(const std::string& endpoint, engine::Json body) {
  return callWithState(endpoint, std::move(body), ++counter_);
}

ServiceHarness::Reply ServiceHarness::callKeyed(const std::string& endpoint, engine::Json body,
                                                const std::string& key) {
  return callWithState(endpoint, std::move(body), ++counter_, key);
}

// The counter goes into the body before it is turned into text, because the signature covers the
// exact text sent; a change to either afterwards would make them disagree. An empty idempotencyKey
// leaves that header out.
ServiceHarness::Reply ServiceHarness::callWithState(const std::string& endpoint, engine::Json body,
                                                    int64_t state,
                                                    const std::string& idempotencyKey) {
  body["state"] = state;
  const std::string text = engine::dumpJson(body, {.indent = 2});
  const std::string keyText = keyTextFor(body, state);
  const std::string signature = sign(keyText, text);
  engine::HttpHeaders headers = {{"Cache-Control", "no-Cache"},
                                 {"Content-Type", "application/json"},
                                 {"Signature", signature}};
  if (!idempotencyKey.empty()) headers.emplace_back("Idempotency-Key", idempotencyKey);
  Reply reply = raw("/api/sdk/1/" + endpoint, text, headers);
  reply.signature = signature;
  reply.keyText = keyText;
  reply.state = state;
  return reply;
}

// Sends exactly the given headers, with no signature or counter added. It is a POST even for an
// empty body, as the pointer passed on is not null.
ServiceHarness::Reply ServiceHarness::raw(const std::string& path, const std::string& body,
                                          const engine::HttpHeaders& headers) {
  return exchange(server_->baseAddress() + path, &body, headers);
}

// An empty body makes this a GET, as state() needs; requests that change something pass at least
// an empty JSON object.
ServiceHarness::Reply ServiceHarness::admin(const std::string& path, const std::string& body) {
  const std::string url = server_->adminAddress() + path;
  return exchange(
      url, body.empty() ? nullptr : &body,
      {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + server_->adminToken()}});
}

// Adds no token of its own, so the caller's headers alone decide whether the request is let in.
ServiceHarness::Reply ServiceHarness::adminWith(const std::string& path, const std::string& body,
                                                const engine::HttpHeaders& headers) {
  return exchange(server_->adminAddress() + path, &body, headers);
}

ServiceHarness::Reply ServiceHarness::exchange(const std::string& url, const std::string* body,
                                               const engine::HttpHeaders& headers) {
  auto request = body ? http_.post(url, headers, *body, 10.0) : http_.get(url, headers, 10.0);
  Reply reply;
  EXPECT_TRUE(http_.waitFor(*request, 15.0));
  EXPECT_FALSE(request->transportError()) << request->error();
  reply.status = request->status();
  // An answer that is not JSON becomes a null value here, so tests that expect only a status, such
  // as 404, can still use the reply.
  reply.body = engine::parseJson(request->body()).value_or(engine::Json());
  if (body) reply.sentBody = *body;
  return reply;
}

engine::Json ServiceHarness::initializePayload() const {
  return {{"app_key", appKey_},    {"model", "Test Phone 3"}, {"os", "TestOS 14"},
          {"app_name", "Pondaro"}, {"app_version", "1.2.0"},  {"language", "es"},
          {"country", "MX"}};
}

engine::Json ServiceHarness::syncPayload(const std::string& deviceKey) const {
  engine::Json body = initializePayload();
  body["device_key"] = deviceKey;
  body["setup_age"] = "";
  body["setup_country"] = nullptr;
  body["setup_language"] = nullptr;
  body["track"] = false;
  return body;
}

engine::Json ServiceHarness::startPayload(const std::string& deviceKey) const {
  return {{"app_key", appKey_}, {"device_key", deviceKey}, {"type", "start"},
          {"name", nullptr},    {"duration", nullptr},     {"timestamp", "2024-03-07 18:05:09"}};
}

// The id and the duration are Json rather than numbers so that tests can also send null, text or
// -1. Checkpoints and unknown types use this payload too, through the type argument.
engine::Json ServiceHarness::stopPayload(const std::string& deviceKey, engine::Json sessionId,
                                         engine::Json duration, const std::string& type) const {
  return {{"app_key", appKey_},     {"device_key", deviceKey}, {"type", type},
          {"name", nullptr},        {"duration", duration},    {"timestamp", "2024-03-07 18:07:09"},
          {"session_id", sessionId}};
}

std::string ServiceHarness::newDevice() {
  Reply reply = call("initialize", initializePayload());
  // A missing error member counts as a failure. The check does not end the test, so the caller
  // then gets an empty key.
  EXPECT_EQ(reply.body.value("error", true), false) << reply.body.dump();
  return reply.body.value("device_key", "");
}

// Returns -1 when the service gave no id, after recording the failure.
int64_t ServiceHarness::startSession(const std::string& deviceKey) {
  Reply reply = call("session", startPayload(deviceKey));
  EXPECT_TRUE(reply.body.contains("session_id")) << reply.body.dump();
  return reply.body.value("session_id", int64_t{-1});
}

engine::Json ServiceHarness::state() { return admin("/admin/state").body; }

// Returns a copy, so the caller can sort and search it without holding the lock.
std::vector<std::string> ServiceHarness::logLines() {
  std::lock_guard lock(logMutex_);
  return log_;
}

}  // namespace ludex_service::testing
