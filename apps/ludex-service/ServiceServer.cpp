/*
 * Runs two HTTP servers over one LudexService, one for the client API and the pages, the other on
 * loopback for the admin operations, each on its own listening thread. start opens the service,
 * issues the admin token, registers the routes and binds both ports before it launches a thread,
 * so a failed bind leaves neither server listening. JSON requests go from a route to the service
 * or AdminApi and return as a ServiceAnswer, which send writes out. stop ends the listeners and
 * joins their threads.
 */
#include "apps/ludex-service/ServiceServer.h"

#include <httplib.h>

#include <iostream>
#include <mutex>
#include <thread>

#include "apps/ludex-service/AdminApi.h"
#include "apps/ludex-service/AdminGuard.h"
#include "apps/ludex-service/LudexService.h"
#include "apps/ludex-service/MarketplacePages.h"

namespace ludex_service {
namespace {

// 1 << 20 is 1,048,576 bytes; the library refuses larger request bodies before a handler sees
// them.
constexpr size_t kMaxBodyBytes = 1 << 20;

void stderrSink(const std::string& line) {
  static std::mutex mutex;  // requests are served on several threads
  std::lock_guard lock(mutex);
  std::cerr << "[ludex-service] " << line << std::endl;
}

// "ok", or "code N" for an error answer.
std::string outcomeOf(const httplib::Response& res) {
  // A body that is not a JSON object, such as an HTML page, is logged as "-".
  const auto body = engine::parseJson(res.body);
  if (!body || !body->is_object()) return "-";
  auto code = body->find("code");
  if (code != body->end() && code->is_number_integer()) return "code " + code->dump();
  return "ok";
}

// The path arrives percent-decoded; control characters in it must not forge log lines.
std::string printable(std::string text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 letters
  // in a path would turn into question marks.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

// The library's default, SO_REUSEPORT, would let a second service bind the same port and take
// a share of the requests; SO_REUSEADDR only allows a quick restart.
void exclusivePort(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

void send(httplib::Response& res, const ServiceAnswer& answer) {
  res.status = answer.status;
  res.set_content(engine::dumpJson(answer.body), "application/json");
}

// The returned pointer refers to holder, which the caller must keep alive while using it. Null
// means there was no header, as distinct from an empty one.
const std::string* signatureOf(const httplib::Request& req, std::string& holder) {
  if (!req.has_header("Signature")) return nullptr;
  holder = req.get_header_value("Signature");
  return &holder;
}

}  // namespace

// Members are destroyed in reverse order, so the servers go before the pages, admin and service
// objects their handlers use. The threads must be joined before that, because destroying a
// joinable std::thread terminates the program.
struct ServiceServer::Impl {
  ServiceOptions options;
  ServiceClock clock;
  LogSink log;
  std::unique_ptr<LudexService> service;
  std::unique_ptr<AdminApi> admin;
  std::unique_ptr<MarketplacePages> pages;
  httplib::Server api;
  httplib::Server adminServer;
  std::thread apiThread;
  std::thread adminThread;
  int apiPort = -1;
  int adminPort = -1;
  AdminGuard guard;

  // Applies the same limits, logging and error handling to either server. It has to run before
  // binding, since the socket options take effect when the socket is made.
  void configure(httplib::Server& server) {
    // One exchange per connection: stopping never waits on an idle kept-alive client.
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_socket_options(exclusivePort);
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      log(req.method + " " + printable(req.path) + " " + std::to_string(res.status) + " " +
          outcomeOf(res));
    });
    // An exception that escapes a handler becomes a 500 answer in JSON; its text is not passed to
    // the client.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
          send(res, ServiceAnswer::internalError());
        });
  }

  // Must run before routeAdmin, which uses the pages object created here. The names in the loop
  // must be ones endpointFromName knows, as its result is dereferenced unchecked.
  void routeApi() {
    configure(api);
    for (const char* name : {"initialize", "sync", "session", "events", "gifts"}) {
      const Endpoint endpoint = *endpointFromName(name);
      api.Post(std::string(kApiPrefix) + name, [this, endpoint](const httplib::Request& req,
                                                                httplib::Response& res) {
        // holder and key keep the header texts alive for the call to handle, which receives only
        // pointers to them.
        std::string holder;
        std::string key;
        const std::string* idempotencyKey = nullptr;
        if (req.has_header("Idempotency-Key")) {
          key = req.get_header_value("Idempotency-Key");
          idempotencyKey = &key;
        }
        send(res, service->handle(endpoint, req.body, signatureOf(req, holder), idempotencyKey));
      });
    }
    pages = std::make_unique<MarketplacePages>(*service, options.appKey);
    pages->route(api);
  }

  void routeAdmin() {
    configure(adminServer);
    // Checked before any route: a web page in the player's browser may reach loopback, but it
    // cannot set a loopback Host through DNS, hide its Origin, or know the token.
    adminServer.set_pre_routing_handler([this](const httplib::Request& req,
                                               httplib::Response& res) {
      // A missing header also reads as empty text, so the guard gets a null pointer when there is
      // no Origin at all.
      const std::string origin = req.get_header_value("Origin");
      const std::string refusal =
          guard.refusal(req.get_header_value("Host"), req.has_header("Origin") ? &origin : nullptr,
                        req.get_header_value("Authorization"));
      // Unhandled lets the library go on to the routes, while Handled ends the request with the
      // 403 written here.
      if (refusal.empty()) return httplib::Server::HandlerResponse::Unhandled;
      send(res, ServiceAnswer{403, {{"error", refusal}}});
      return httplib::Server::HandlerResponse::Handled;
    });
    adminServer.Post("/admin/reset", [this](const httplib::Request&, httplib::Response& res) {
      send(res, admin->reset());
    });
    adminServer.Post("/admin/gift", [this](const httplib::Request& req, httplib::Response& res) {
      send(res, admin->gift(req.body));
    });
    adminServer.Post("/admin/config", [this](const httplib::Request& req, httplib::Response& res) {
      send(res, admin->config(req.body));
    });
    adminServer.Get("/admin/state", [this](const httplib::Request&, httplib::Response& res) {
      send(res, admin->state());
    });
    pages->routeAdmin(adminServer);
  }

  // Returns the port in use, which for 0 is the one the system picked, or a negative number on
  // failure.
  static int bind(httplib::Server& server, const std::string& host, int port) {
    if (port == 0) return server.bind_to_any_port(host);
    return server.bind_to_port(host, port) ? port : -1;
  }

  // Returns only once the server is running, so a stop right after start finds a server it can
  // end. The thread holds a reference, so the server must outlive it.
  static std::thread serve(httplib::Server& server) {
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    return thread;
  }

  // The joinable checks let this be called again, or before start, without effect.
  void stop() {
    if (apiThread.joinable()) {
      api.stop();
      apiThread.join();
    }
    if (adminThread.joinable()) {
      adminServer.stop();
      adminThread.join();
    }
  }
};

// An empty log sink is replaced by the one writing to standard error, so the request logger can
// call it without a check.
ServiceServer::ServiceServer(ServiceOptions options, ServiceClock clock, LogSink log)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->clock = std::move(clock);
  impl_->log = log ? std::move(log) : LogSink(stderrSink);
}

ServiceServer::~ServiceServer() { stop(); }

// Works once per object: the service stays set after a stop or a failed bind, and a further call
// reports "already started". Only a failure to open the service leaves it unset, so that start can
// be tried again.
bool ServiceServer::start(std::string& error) {
  if (impl_->service) {
    error = "already started";
    return false;
  }
  try {
    impl_->service = std::make_unique<LudexService>(impl_->options, impl_->clock);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  impl_->admin = std::make_unique<AdminApi>(*impl_->service);
  // The token exists before any port is open, so the guard has it when the first admin request
  // arrives.
  if (!impl_->guard.issueToken(impl_->options.adminTokenFile, error)) return false;
  impl_->routeApi();
  impl_->routeAdmin();
  impl_->apiPort = Impl::bind(impl_->api, impl_->options.bind, impl_->options.port);
  impl_->adminPort =
      Impl::bind(impl_->adminServer, "127.0.0.1", impl_->options.effectiveAdminPort());
  // When both binds fail, the message names the API address.
  if (impl_->apiPort < 0 || impl_->adminPort < 0) {
    error = "cannot bind " +
            (impl_->apiPort < 0
                 ? impl_->options.bind + " port " + std::to_string(impl_->options.port)
                 : "127.0.0.1 port " + std::to_string(impl_->options.effectiveAdminPort()));
    return false;
  }
  impl_->apiThread = Impl::serve(impl_->api);
  impl_->adminThread = Impl::serve(impl_->adminServer);
  return true;
}

void ServiceServer::stop() { impl_->stop(); }

// -1 until start has bound the port; afterwards the real number, even when the options asked for
// 0.
int ServiceServer::port() const { return impl_->apiPort; }

int ServiceServer::adminPort() const { return impl_->adminPort; }

std::string ServiceServer::baseAddress() const {
  return "http://" + impl_->options.bind + ":" + std::to_string(impl_->apiPort);
}

std::string ServiceServer::adminAddress() const {
  return "http://127.0.0.1:" + std::to_string(impl_->adminPort);
}

// May be called only after start has created the service, since the pointer is null before that.
LudexService& ServiceServer::service() { return *impl_->service; }

const std::string& ServiceServer::adminToken() const { return impl_->guard.token(); }

}  // namespace ludex_service
