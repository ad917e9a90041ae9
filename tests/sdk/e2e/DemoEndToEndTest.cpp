/*
 * Runs the built ludex-demo twice as a child process against one service process and checks what
 * the service recorded. The first run registers a device, and its key is read back from the
 * service's state to address a gift to it. The second run redeems that gift by its token. Both
 * runs share one data directory, so the second has to come back as the same device with a second
 * session.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "sdk/ServiceProcess.h"

namespace ludex {
namespace {

// Runs ludex-demo to its end; its exit status and what it printed.
std::pair<int, std::string> runDemo(const std::string& arguments) {
  // The command goes through a shell, which is what makes 2>&1 work: error output lands in the
  // same pipe and so shows up in the failure messages.
  const std::string command =
      std::string(PONDARO_BINARY_DIR) + "/apps/ludex-demo/ludex-demo " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code. A demo ended by a signal has no exit code and
  // becomes -1, so it can't pass for success.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(DemoEndToEndTest, ExampleIntegrationEarnsCoinsAndTheServiceSeesEverything) {
  testkit::ServiceProcess service;
  ASSERT_TRUE(service.running());
  testkit::TempDir data;
  const std::string common =
      "--host " + service.url() + " --seconds 2 --data-dir " + data.path().string();

  const auto [firstStatus, firstOutput] = runDemo(common);
  ASSERT_EQ(firstStatus, 0) << firstOutput;
  const auto devices = service.state()["devices"];
  ASSERT_EQ(devices.size(), 1u);
  const std::string deviceKey = devices[0]["device_key"];
  service.admin("/admin/gift", R"({"device_key":")" + deviceKey +
                                   R"(","gift_name":"Golden Duck","gift_token":"demo1"})");

  const auto [secondStatus, secondOutput] = runDemo(common + " --gift demo1");
  ASSERT_EQ(secondStatus, 0) << secondOutput;
  EXPECT_NE(secondOutput.find("gift redeemed: Golden Duck"), std::string::npos) << secondOutput;

  const auto state = service.state();
  ASSERT_EQ(state["devices"].size(), 1u) << "the second run kept its device key";
  ASSERT_EQ(state["sessions"].size(), 2u);
  for (const auto& session : state["sessions"]) {
    EXPECT_EQ(session["completed"], true);
    EXPECT_GE(session["duration"].get<double>(), 2);
    EXPECT_GT(session["coins"].get<double>(), 0) << session.dump();
  }
  EXPECT_GT(state["devices"][0]["coins"].get<double>(), 0);
  size_t played = 0;
  for (const auto& e : state["events"]) played += e["event_name"] == "demo_played" ? 1 : 0;
  EXPECT_EQ(played, 2u);
  ASSERT_EQ(state["gifts"].size(), 1u);
  EXPECT_EQ(state["gifts"][0]["redeemed"], true);
  EXPECT_NE(secondOutput.find("Wallet has "), std::string::npos);
}

}  // namespace
}  // namespace ludex
