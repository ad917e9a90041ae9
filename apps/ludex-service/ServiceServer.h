#pragma once

#include <functional>
#include <memory>
#include <string>

#include "apps/ludex-service/ServiceClock.h"
#include "apps/ludex-service/ServiceOptions.h"

namespace ludex_service {

class LudexService;

// Serves the client API on options.bind and the admin interface on 127.0.0.1, each on its own
// thread pool, and writes one log line per request: method, path, HTTP status and the answer's
// error code. Bodies, keys and secrets are never logged.
class ServiceServer {
 public:
  using LogSink = std::function<void(const std::string&)>;

  ServiceServer(ServiceOptions options, ServiceClock clock = systemSeconds, LogSink log = {});
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Opens the database, binds both ports and starts serving. False with a message on failure.
  bool start(std::string& error);
  void stop();

  int port() const;
  int adminPort() const;
  // "http://ADDRESS:PORT", the base address clients put before "/api/sdk/1/...".
  std::string baseAddress() const;
  std::string adminAddress() const;

  LudexService& service();
  // What admin requests carry as "Authorization: Bearer TOKEN"; new at every start.
  const std::string& adminToken() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludex_service
