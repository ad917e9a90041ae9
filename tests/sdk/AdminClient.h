#pragma once

// The admin interface of the stand-in rewards service, as the tests use it.

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"

namespace ludex::testkit {

class AdminClient {
 public:
  AdminClient() = default;
  AdminClient(std::string address, std::string token)
      : address_(std::move(address)), token_(std::move(token)) {}

  // POST with a body, or GET of /admin/state; the answer's JSON (null when none).
  engine::Json admin(const std::string& path, const std::string& body = "") const {
    auto& client = engine::HttpClient::instance();
    const engine::HttpHeaders headers = {{"Content-Type", "application/json"},
                                         {"Authorization", "Bearer " + token_}};
    auto request = body.empty() && path == "/admin/state"
                       ? client.get(address_ + path, headers, 10)
                       : client.post(address_ + path, headers, body, 10);
    client.waitFor(*request, 10);
    return engine::parseJson(request->body()).value_or(engine::Json());
  }
  engine::Json state() const { return admin("/admin/state"); }
  // The events the service stored under a name.
  std::vector<engine::Json> events(const std::string& name) const {
    std::vector<engine::Json> found;
    const engine::Json all = state();
    for (const auto& e : all["events"]) {
      if (e.value("event_name", "") == name) found.push_back(e);
    }
    return found;
  }

 private:
  std::string address_;
  std::string token_;
};

}  // namespace ludex::testkit
