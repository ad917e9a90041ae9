#pragma once

// A proxy on loopback in front of the rewards service that breaks exchanges the way networks
// do: the service is down, answers 500 or garbage, never answers, or the connection drops in
// the middle of the answer. Except when down, the request reaches the service first, so the
// service has done the work whose answer the client never reads.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ludex::testkit {

class FaultProxy {
 public:
  enum class Fault { None, Down, Status500, Garbage, Hang, ResetMidAnswer };

  // Faults every other queued request (session and events) among the first `faulted` ones.
  FaultProxy(std::string target, Fault fault, int faulted)
      : target_(std::move(target)), fault_(fault), faulted_(faulted) {
    server_.Post(R"(/.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    server_.set_keep_alive_max_count(1);
    if (fault_ == Fault::Down) {
      port_ = freePort();
      return;
    }
    port_ = server_.bind_to_any_port("127.0.0.1");
    listen();
  }
  ~FaultProxy() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The service comes up (for Fault::Down).
  void up() {
    if (thread_.joinable() || !server_.bind_to_port("127.0.0.1", port_)) return;
    listen();
  }
  int faultsInjected() const { return injected_.load(); }

 private:
  void listen() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // A free port where nothing listens: connections are refused until up(). (A server of the
  // HTTP library would keep listening on it after its end, unanswered, beside the next one.)
  static int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
  }

  bool faultThis(const std::string& path) {
    const bool queued =
        path.find("/session") != std::string::npos || path.find("/events") != std::string::npos;
    if (!queued || fault_ == Fault::None || fault_ == Fault::Down) return false;
    const int n = seen_++;
    return n < faulted_ && n % 2 == 0;
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    const bool fault = faultThis(req.path);
    httplib::Client client(target_);
    client.set_read_timeout(10, 0);
    httplib::Headers headers;
    for (const char* name : {"Signature", "Idempotency-Key", "Cache-Control"}) {
      if (req.has_header(name)) headers.emplace(name, req.get_header_value(name));
    }
    auto answer = client.Post(req.path, headers, req.body, "application/json");
    if (!fault) {
      res.status = answer ? answer->status : 502;
      res.set_content(answer ? answer->body : "", "application/json");
      return;
    }
    ++injected_;
    switch (fault_) {
      case Fault::Status500:
        res.status = 500;
        res.set_content(R"({"error":true})", "application/json");
        return;
      case Fault::Garbage:
        res.status = 200;
        res.set_content("<html>Gateway</html>", "text/html");
        return;
      case Fault::Hang: {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; });
        res.status = 504;
        return;
      }
      case Fault::ResetMidAnswer: {
        const std::string body = answer ? answer->body : std::string(64, ' ');
        res.set_content_provider(body.size(), "application/json",
                                 [body](size_t, size_t, httplib::DataSink& sink) {
                                   sink.write(body.data(), body.size() / 2);
                                   return false;  // drops the connection half-way
                                 });
        return;
      }
      default:
        return;
    }
  }

  std::string target_;
  Fault fault_;
  int faulted_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> seen_{0};
  std::atomic<int> injected_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

}  // namespace ludex::testkit
