/*
 * Runs an HTTP server on its own thread, records each POST it gets and answers with what the
 * test's responder returns, or with a plain success when none is set. The handler runs on the
 * server's threads while the test reads the records, so mutex_ guards the shared state and
 * received() hands out a copy. The destructor must release silent requests before it can stop the
 * server.
 */
#pragma once

// A small HTTP server on loopback whose answers a test chooses: for the ways a rewards service
// can misbehave (error statuses, garbage, silence) that the stand-in service never shows.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludex::testkit {

class FakeService {
 public:
  // A header that the request lacks is recorded as an empty string.
  struct Received {
    std::string path;
    std::string body;
    std::string signature;
    std::string idempotencyKey;
  };
  struct Reply {
    int status = 200;
    std::string body = R"({"error":false})";
    bool silent = false;  // never answers (until the server stops)
  };
  using Responder = std::function<Reply(const Received&)>;

  FakeService() {
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Received r{req.path, req.body, req.get_header_value("Signature"),
                 req.get_header_value("Idempotency-Key")};
      Reply reply;
      {
        // The responder is called with mutex_ held, so it must not call respond(), received(),
        // count() or maxInFlight(), which would lock it again.
        std::lock_guard lock(mutex_);
        received_.push_back(r);
        ++inFlight_;
        maxInFlight_ = std::max(maxInFlight_, inFlight_);
        reply = responder_ ? responder_(r) : Reply{};
      }
      if (reply.silent) {
        // Waiting gives up the lock, so other requests are still served meanwhile and the
        // in-flight count keeps this one.
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return stopping_; });
      }
      res.status = reply.status;
      res.set_content(reply.body, "application/json");
      std::lock_guard lock(mutex_);
      --inFlight_;
    });
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.set_read_timeout(1, 0);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeService() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Comes before stop() and join(): a handler still waiting for stopping_ would keep the server
    // thread from ending, and join() would hang.
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void respond(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
  }
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  size_t count(const std::string& path) const {
    size_t n = 0;
    for (const auto& r : received()) n += r.path == path ? 1 : 0;
    return n;
  }
  int maxInFlight() const {
    std::lock_guard lock(mutex_);
    return maxInFlight_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  Responder responder_;
  std::vector<Received> received_;
  int inFlight_ = 0;
  int maxInFlight_ = 0;
};

}  // namespace ludex::testkit
