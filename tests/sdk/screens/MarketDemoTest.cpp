#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "sdk/ServiceProcess.h"

namespace ludex {
namespace {

// ludex-demo opens the set-up view and then the marketplace in real WebKitGTK windows (under
// Xvfb in CTest), completes the set-up on the offline page and closes the market from the
// page's "#backclose-coins…" link; the service sees every step.
TEST(MarketDemoTest, SetUpAndMarketInWebKitWindows) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  testkit::ServiceProcess service;
  ASSERT_TRUE(service.running());
  testkit::TempDir data;
  const std::string command = std::string(PONDARO_BINARY_DIR) +
                              "/apps/ludex-demo/ludex-demo --market --seconds 1 --host " +
                              service.url() + " --data-dir " + data.path().string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  for (const char* step :
       {"market opened", "set-up complete", "marketplace shown", "market closed, wallet 0"}) {
    EXPECT_NE(output.find(step), std::string::npos) << step << "\n" << output;
  }
  const engine::Json state = service.state();
  ASSERT_EQ(state["devices"].size(), 1u);
  EXPECT_EQ(state["devices"][0]["setup_age"], "18");
  EXPECT_EQ(state["devices"][0]["setup_country"], "US");
  for (const char* event : {"lx-tap-market", "lx-setupcomplete", "lx-tap-back"}) {
    EXPECT_EQ(service.events(event).size(), 1u) << event;
  }
}

}  // namespace
}  // namespace ludex
