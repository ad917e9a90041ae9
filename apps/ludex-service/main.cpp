// The stand-in rewards service: the client API and an admin interface over SQLite.
#include <signal.h>

#include <cstdlib>
#include <iostream>

#include "apps/ludex-service/ServiceServer.h"

// Exit codes: 2 for options that do not parse, 1 when the server cannot start, 0 after help or a
// requested stop.
int main(int argc, char** argv) {
  using ludex_service::ServiceOptions;
  std::string error;
  const auto options = ServiceOptions::parse(
      std::vector<std::string>(argv + 1, argv + argc),
      [](const char* name) { return std::getenv(name); }, error);
  if (!options) {
    std::cerr << "ludex-service: " << error << "\n" << ServiceOptions::usage();
    return 2;
  }
  if (options->help) {
    std::cout << ServiceOptions::usage();
    return 0;
  }
  // Blocked before any server thread starts, so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits the mask of the thread that creates it, so this has to come before the
  // server is built and started.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  ludex_service::ServiceServer server(*options);
  if (!server.start(error)) {
    std::cerr << "ludex-service: " << error << "\n";
    return 1;
  }
  std::cerr << "[ludex-service] listening on " << server.baseAddress() << " (admin "
            << server.adminAddress() << ")" << std::endl;
  std::cerr << "[ludex-service] admin token " << server.adminToken() << " (also in "
            << options->adminTokenFile << ")" << std::endl;
  int received = 0;
  // The main thread sleeps here until SIGINT or SIGTERM arrives. The shutdown then runs as
  // ordinary code rather than inside a signal handler, where locking and allocating are not
  // allowed.
  sigwait(&stopSignals, &received);
  server.stop();
  std::cerr << "[ludex-service] stopped" << std::endl;
  return 0;
}
