/*
 * Holds process-wide flags and opens addresses by running an external program. The flags are plain
 * globals: quit() only records a request, which stays set until clearQuitRequest(). openUrl() uses
 * the installed opener if there is one; otherwise it spawns the configured command and polls it up
 * to a deadline, blocking the calling thread meanwhile.
 */
#include "engine/runtime/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/util/Log.h"

extern char** environ;

namespace engine {
namespace {
std::string g_version = "1.0.0";
bool g_quit = false;
bool g_runInBackground = false;
bool g_developerRun = false;
}  // namespace

const std::string& Application::version() { return g_version; }
void Application::setVersion(std::string version) { g_version = std::move(version); }
void Application::quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::clearQuitRequest() { g_quit = false; }
bool Application::runInBackground() { return g_runInBackground; }
void Application::setRunInBackground(bool value) { g_runInBackground = value; }
bool Application::developerRun() { return g_developerRun; }
void Application::setDeveloperRun(bool value) { g_developerRun = value; }

namespace {
Application::UrlOpener g_opener;
std::vector<std::string> g_openerCommand = {"xdg-open"};
// Openers that outlived their wait; reaped on later calls so none is left a zombie.
std::vector<pid_t> g_lateOpeners;

void reapLateOpeners() {
  std::erase_if(g_lateOpeners, [](pid_t pid) {
    int status = 0;
    // waitpid gives 0 only while the child still runs. A reaped child and an error both drop the
    // pid, as there is nothing left to wait for.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool runOpener(const std::string& url) {
  reapLateOpeners();
  // The address goes to the opener as one argument, never through a shell.
  std::vector<std::string> args = g_openerCommand;
  if (args.empty()) return false;
  args.push_back(url);
  std::vector<char*> argv;
  // These pointers refer into args, which must stay unchanged until the spawn has returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    log::warning("could not start the opener " + args.front());
    return false;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(Application::kOpenerWait);
  int status = 0;
  while (true) {
    // Polling without blocking is what lets the deadline below take effect.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      log::warning("the opener did not finish; the address counts as not opened");
      // The child is left running, not killed; its pid is kept so that a later runOpener() call
      // can reap it.
      g_lateOpeners.push_back(pid);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Death by a signal counts as failure, just like a nonzero exit code.
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) log::warning("the opener failed for " + url);
  return ok;
}
}  // namespace

bool Application::openUrl(const std::string& url) {
  // An installed opener bypasses the command, the wait and the reaping.
  return g_opener ? g_opener(url) : runOpener(url);
}
void Application::setUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }
void Application::setOpenerCommand(std::vector<std::string> command) {
  g_openerCommand = std::move(command);
}

}  // namespace engine
