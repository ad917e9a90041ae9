#include "engine/runtime/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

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

bool Application::openUrl(const std::string& url) {
  // The address goes to the opener as one argument, never through a shell.
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()),
                             nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  return true;
}

}  // namespace engine
