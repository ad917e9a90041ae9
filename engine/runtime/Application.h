#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Process-wide facts and requests of the running application.
class Application {
 public:
  static const std::string& version();
  static void setVersion(std::string version);

  // Asks the frame loop to stop after the current frame.
  static void quit();
  static bool quitRequested();
  static void clearQuitRequest();

  // Opens an address with the desktop's opener. True only when the opener ran and exited 0; it
  // is waited for (at most `kOpenerWait` seconds) and always reaped.
  static bool openUrl(const std::string& url);
  // Replaces how addresses are opened (a recording opener in tests); empty: the desktop's again.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void setUrlOpener(UrlOpener opener);
  // The program and leading arguments the default opener runs, the address last
  // ({"xdg-open"} unless set).
  static void setOpenerCommand(std::vector<std::string> command);
  static constexpr double kOpenerWait = 10.0;

  static bool runInBackground();
  static void setRunInBackground(bool value);

  // A developer run (--dev): developer tools such as the cheat console are present.
  static bool developerRun();
  static void setDeveloperRun(bool value);
};

}  // namespace engine
