#pragma once

// The built stand-in rewards service, run as a child process on free loopback ports with its
// database in a temporary folder, and its admin interface.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "sdk/AdminClient.h"
#include "sdk/LudexTestKit.h"

extern char** environ;

namespace ludex::testkit {

class ServiceProcess {
 public:
  static std::string binary() {
    return std::string(PONDARO_BINARY_DIR) + "/apps/ludex-service/ludex-service";
  }

  ServiceProcess() {
    const std::string log = (dir_.path() / "service.log").string();
    db_ = (dir_.path() / "service.db").string();
    std::vector<std::string> args = {binary(), "--port", "0", "--db", db_};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The service must not take this process's overrides as its own credentials.
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("LUDEX_", 0) != 0) env.push_back(*e);
    }
    env.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until exec. The service ends with this process, even
      // when a test crashes, and holds none of its output streams.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      execve(argv[0], argv.data(), env.data());
      _exit(127);
    }
    if (pid_ < 0) pid_ = 0;
    waitForAddresses(log);
  }
  ~ServiceProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool running() const { return pid_ > 0 && !url_.empty(); }
  // The admin token the service wrote next to its database at start-up.
  std::string adminToken() const {
    std::ifstream in(db_ + ".admin-token");
    std::string token;
    std::getline(in, token);
    return token;
  }
  const std::string& database() const { return db_; }
  const std::string& url() const { return url_; }

  engine::Json admin(const std::string& path, const std::string& body = "") const {
    return AdminClient(admin_, adminToken()).admin(path, body);
  }
  engine::Json state() const { return admin("/admin/state"); }
  std::vector<engine::Json> events(const std::string& name) const {
    return AdminClient(admin_, adminToken()).events(name);
  }

 private:
  void waitForAddresses(const std::string& log) {
    const std::regex line(R"(listening on (\S+) \(admin (\S+)\))");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      std::smatch m;
      const std::string s = text.str();
      if (std::regex_search(s, m, line)) {
        url_ = m[1];
        admin_ = m[2];
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  TempDir dir_;
  std::string db_;
  pid_t pid_ = 0;
  std::string url_;
  std::string admin_;
};

}  // namespace ludex::testkit
