/*
 * Exercises the HTTP client over real loopback sockets. One helper runs a working server on its
 * own thread for exchanges that complete; the other holds a bare socket for timeouts, refusals and
 * requests that stay in flight. Tests start requests, drive them with waitFor or poll, and read
 * the outcome from the shared request object. A server or socket is declared before a local
 * client, so the client is destroyed while its peer still exists.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

constexpr double kPatience = 10.0;  // upper bound for a loopback exchange; never reached normally

// A real HTTP server on a free loopback port, run on its own thread.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while header() is called from the test thread, so
      // both take the mutex around lastHeaders_.
      std::lock_guard lock(mutex_);
      lastHeaders_ = req.headers;
      // 201 differs from the server's usual 200, so a test can tell that the status really came
      // from this handler.
      res.status = 201;
      res.set_content("got:" + req.body, "text/plain");
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    // One exchange per connection, so that stopping never waits for an idle kept-alive one.
    server_.set_keep_alive_max_count(1);
    // Binding before the thread starts means port_ is known, and no longer changes, by the time
    // another thread or url() can use it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server stops, hence the thread. The loop below holds the
    // constructor back until the server is running, so tests can connect at once and the
    // destructor stops a server that has started.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    // Stopping makes the listening call return, which lets join finish. The join must come before
    // the members are destroyed, since the thread uses server_ and a joinable std::thread
    // terminates the program when destroyed.
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Looks only at the latest request to /echo. The text "<absent>" separates a header that was not
  // sent from one sent empty, and the value is returned as a copy made under the lock.
  std::string header(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = lastHeaders_.find(name);
    return it == lastHeaders_.end() ? "<absent>" : it->second;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  httplib::Headers lastHeaders_;
};

// A loopback socket that either listens and never answers, or is bound without listening
// (connections to it are refused).
class RawSocket {
 public:
  explicit RawSocket(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one; getsockname then reads back
    // which port that was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // The kernel completes connections into the backlog without any accept call, so a client
    // connects and then waits for an answer that never comes.
    if (listening) listen(fd_, 8);
    socklen_t length = sizeof(address);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Keeping the descriptor open until here reserves the port, so in the non-listening case no
  // other program can take it and answer.
  ~RawSocket() { close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(HttpClientTest, PostSendsBodyAndHeadersAndReturnsStatusAndBody) {
  LoopbackServer server;
  HttpClient client;
  // Binary-safe and longer than the size at which curl would ask for 100-continue.
  const std::string body = std::string("{\"a\":\0}", 7) + std::string(4000, 'x');
  auto request =
      client.post(server.url("/echo"),
                  {{"Content-Type", "application/json"}, {"Signature", "c2lnbmVk+/=="}}, body);
  ASSERT_TRUE(client.waitFor(*request, kPatience));
  EXPECT_FALSE(request->transportError()) << request->error();
  EXPECT_EQ(request->status(), 201);
  EXPECT_EQ(request->body(), "got:" + body);
  EXPECT_EQ(server.header("Content-Type"), "application/json");
  EXPECT_EQ(server.header("Signature"), "c2lnbmVk+/==");
  // curl adds this header by itself for large bodies, so its absence shows that the client
  // suppresses it.
  EXPECT_EQ(server.header("Expect"), "<absent>");
}

TEST(HttpClientTest, GetReturnsStatusAndHttpErrorsAreNotTransportErrors) {
  LoopbackServer server;
  HttpClient client;
  // Both requests are started before either is waited for, so finishing one must not disturb the
  // other.
  auto ok = client.get(server.url("/hello"), {});
  auto missing = client.get(server.url("/missing"), {});
  ASSERT_TRUE(client.waitFor(*ok, kPatience));
  ASSERT_TRUE(client.waitFor(*missing, kPatience));
  EXPECT_EQ(ok->status(), 200);
  EXPECT_EQ(ok->body(), "hello");
  EXPECT_FALSE(missing->transportError());
  EXPECT_EQ(missing->status(), 404);
  EXPECT_EQ(missing->body(), "no such page");
}

TEST(HttpClientTest, ServerThatNeverAnswersTimesOutAsTransportError) {
  RawSocket silent(true);
  HttpClient client;
  auto request = client.post(silent.url(), {}, "{}", 0.3);
  // waitFor reports that the request finished, not that it succeeded: a request that times out
  // after 0.3 seconds still returns true here.
  ASSERT_TRUE(client.waitFor(*request, kPatience));
  EXPECT_TRUE(request->transportError());
  EXPECT_EQ(request->status(), 0);
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  // A failed exchange must also leave the client's active set.
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpClientTest, ConnectionRefusedIsTransportError) {
  RawSocket closed(false);
  HttpClient client;
  auto request = client.post(closed.url(), {}, "{}");
  ASSERT_TRUE(client.waitFor(*request, kPatience));
  EXPECT_TRUE(request->transportError());
  EXPECT_EQ(request->status(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST(HttpClientTest, RequestsThatCannotBeMadeFailWithoutBeingSent) {
  LoopbackServer server;
  HttpClient client;
  // The first header value contains a line break that would otherwise start a second header line.
  // The others have a header without a name, a scheme other than HTTP, and an empty URL. Each must
  // still finish as a transport error with status 0, so callers need no separate path for them.
  const std::vector<std::pair<std::string, HttpHeaders>> cases = {
      {server.url("/echo"), {{"X-Injected", "a\r\nEvil: yes"}}},
      {server.url("/echo"), {{"", "nameless"}}},
      {"file:///etc/hostname", {}},
      {"", {}},
  };
  for (const auto& [url, headers] : cases) {
    auto request = client.post(url, headers, "{}");
    ASSERT_TRUE(client.waitFor(*request, kPatience)) << url;
    EXPECT_TRUE(request->transportError()) << url;
    EXPECT_EQ(request->status(), 0) << url;
  }
  // The server's stored headers start empty, so this also holds when no request reached the
  // handler.
  EXPECT_EQ(server.header("Evil"), "<absent>");
}

TEST(HttpClientTest, SeveralRequestsInFlightAreProgressedByPollFromALoop) {
  LoopbackServer server;
  RawSocket silent(true);
  HttpClient client;
  // A stuck exchange must not hold up the others.
  auto stuck = client.post(silent.url(), {}, "{}", 0);
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 5; ++i) {
    requests.push_back(client.post(server.url("/echo"), {}, "body" + std::to_string(i)));
  }
  // Requests count as active as soon as they are posted, before the first poll: five echoes and
  // the stuck one.
  EXPECT_EQ(client.activeCount(), 6u);
  auto allDone = [&] {
    return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->done(); });
  };
  // The loop has its own deadline, so a stalled client shows up as a failed assertion below and
  // not as a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!allDone() && std::chrono::steady_clock::now() < deadline) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(requests[i]->done());
    EXPECT_EQ(requests[i]->status(), 201);
    EXPECT_EQ(requests[i]->body(), "got:body" + std::to_string(i));
  }
  EXPECT_FALSE(stuck->done());
  EXPECT_EQ(client.activeCount(), 1u);
}

TEST(HttpClientTest, CancelEndsTheExchangeAsTransportFailure) {
  RawSocket silent(true);
  HttpClient client;
  auto first = client.post(silent.url(), {}, "{}", 0);
  auto second = client.post(silent.url(), {}, "{}", 0);
  auto third = client.get(silent.url(), {}, 0);
  // One poll lets the exchanges get under way, so cancelling is tested on running requests.
  client.poll();
  // The effect is immediate: without another poll the request is done and the active count drops
  // from 3 to 2.
  first->cancel();
  EXPECT_TRUE(first->done());
  EXPECT_TRUE(first->transportError());
  EXPECT_TRUE(first->cancelled());
  EXPECT_EQ(client.activeCount(), 2u);
  client.cancelAll();
  EXPECT_TRUE(second->cancelled());
  EXPECT_TRUE(third->cancelled());
  EXPECT_EQ(client.activeCount(), 0u);
  // Polling with nothing left must cope with the exchanges that were just removed.
  client.poll();
}

TEST(HttpClientTest, OutcomeIsFixedOnceDone) {
  // Built directly, without a client, so nothing is sent. The first outcome wins: the later
  // failure and cancellation must change neither status, body nor flags.
  HttpRequest request("http://example.invalid/");
  request.finish(200, "first");
  request.fail("late failure");
  request.cancel();
  EXPECT_FALSE(request.transportError());
  EXPECT_FALSE(request.cancelled());
  EXPECT_EQ(request.status(), 200);
  EXPECT_EQ(request.body(), "first");
}

TEST(HttpClientTest, DestroyingTheClientFailsItsRunningRequests) {
  RawSocket silent(true);
  // Declared outside the block so that the request outlives its client. The client's destructor
  // has to settle it, or a holder of the pointer would wait forever for done().
  std::shared_ptr<HttpRequest> request;
  {
    HttpClient client;
    request = client.post(silent.url(), {}, "{}", 0);
    client.poll();
  }
  EXPECT_TRUE(request->done());
  EXPECT_TRUE(request->transportError());
}

TEST(HttpClientTest, SharedInstanceWorks) {
  LoopbackServer server;
  HttpClient& client = HttpClient::instance();
  // Comparing addresses shows that repeated calls return the same object.
  EXPECT_EQ(&client, &HttpClient::instance());
  auto request = client.get(server.url("/hello"), {});
  ASSERT_TRUE(client.waitFor(*request, kPatience));
  EXPECT_EQ(request->body(), "hello");
}

}  // namespace
}  // namespace engine
