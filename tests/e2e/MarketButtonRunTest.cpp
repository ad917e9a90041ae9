#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/storage/Prefs.h"
#include "sdk/ServiceProcess.h"
#include "support/TempFolder.h"

namespace {

// The farm's HUD market button in a scripted headless run against the stand-in service: shown
// once the service reports the marketplace active, and a tap opens the set-up page.
TEST(MarketButtonRunTest, TapOnTheHudButtonOpensTheSetUp) {
  ludex::testkit::ServiceProcess service;
  ASSERT_TRUE(service.running());
  testing_support::TempFolder dir;
  // A player past the tutorial: its welcome note would cover the button.
  engine::Prefs::open(dir.path() / "prefs.db")->setInt("TutorialFinished", 1);
  const auto script = dir.path() / "market.txt";
  // The button sits in the top right corner of the 540 × 960 screen.
  std::ofstream(script) << "wait 90f\ntap 445 900\nwait 900f\nquit\n";
  const std::string cmd = std::string(PONDARO_BINARY_DIR) + "/apps/pondaro/pondaro --headless" +
                          " --data-dir " + dir.path().string() + " --ludex-host " + service.url() +
                          " --script " + script.string() + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "offline.html"));
  EXPECT_EQ(service.events("lx-tap-market").size(), 1u);
}

}  // namespace
