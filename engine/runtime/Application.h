#pragma once

#include <string>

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

  // Opens an address with the desktop's opener; returns false when none could be started.
  static bool openUrl(const std::string& url);

  static bool runInBackground();
  static void setRunInBackground(bool value);

  // A developer run (--dev): developer tools such as the cheat console are present.
  static bool developerRun();
  static void setDeveloperRun(bool value);
};

}  // namespace engine
