#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ServiceProcess.h"

namespace ludex {
namespace {

std::string demoBinary() { return std::string(PONDARO_BINARY_DIR) + "/apps/ludex-demo/ludex-demo"; }

// Starts ludex-demo; kills it after killAfter when one is given. Its exit status, or -1 when it
// was killed.
int runDemo(const std::vector<std::string>& arguments,
            std::optional<std::chrono::milliseconds> killAfter,
            const std::string& output = "/dev/null") {
  std::vector<std::string> args = {demoBinary()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds played per session by the demo's own log: from "start" to "stop", or for a run that
// was killed, to its last "alive" line plus the 0.2 s between two of them.
std::vector<double> playedSeconds(const std::string& file) {
  std::ifstream in(file);
  std::vector<double> played;
  std::string what;
  int64_t ms = 0;
  int64_t start = -1;
  int64_t last = -1;
  bool stopped = false;
  auto close = [&] {
    if (start >= 0) played.push_back((last - start) / 1000.0 + (stopped ? 0 : 0.2));
  };
  while (in >> what >> ms) {
    if (what == "start") {
      close();
      start = last = ms;
      stopped = false;
    } else {
      last = ms;
      stopped = what == "stop";
    }
  }
  close();
  return played;
}

// ludex-demo killed at random, also while it sends, then run to the end: the service holds each
// session once, pays no more than the time played and leaves nothing open.
TEST(KillTest, KilledAtRandomTheBooksStillMatchThePlayTime) {
  testkit::ServiceProcess service;
  ASSERT_TRUE(service.running());
  testkit::TempDir data;
  const std::string runLog = (data.path() / "runs.log").string();
  const std::vector<std::string> common = {
      "--host",    service.url(), "--seconds", "1", "--data-dir", (data.path() / "sdk").string(),
      "--run-log", runLog};
  ASSERT_EQ(runDemo(common, std::nullopt), 0) << "a first run obtains the device key";
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> killAfterMs(30, 1600);
  constexpr int kCycles = 30;
  for (int i = 0; i < kCycles; ++i) {
    runDemo(common, std::chrono::milliseconds(killAfterMs(random)));
  }
  const std::string lastOutput = (data.path() / "last.out").string();
  std::vector<std::string> verbose = common;
  verbose.push_back("--verbose");
  const int last = runDemo(verbose, std::nullopt, lastOutput);
  if (last != 0) {
    std::ifstream in(lastOutput);
    std::stringstream text;
    text << in.rdbuf();
    FAIL() << "the last run did not send everything left:\n" << text.str();
  }

  const engine::Json state = service.state();
  const auto played = playedSeconds(runLog);
  ASSERT_EQ(state["devices"].size(), 1u);
  const auto& sessions = state["sessions"];
  EXPECT_GE(sessions.size(), 2u);
  EXPECT_LE(sessions.size(), played.size()) << "no session is stored twice";
  double paid = 0;
  for (const auto& s : sessions) {
    EXPECT_EQ(s["completed"], true) << s.dump();
    paid += s["coins"].get<double>();
  }
  double seconds = 0;
  for (double p : played) seconds += p;
  // Durations are whole seconds of the system clock: a session may count up to one more.
  const double rate = state["config"]["rate"].get<double>();
  const double worth = (seconds + static_cast<double>(sessions.size())) / 60.0 * rate;
  EXPECT_LE(paid, worth + 1e-6) << "paid " << paid << " for " << seconds << " s played";
  EXPECT_DOUBLE_EQ(state["devices"][0]["coins"].get<double>(), paid);
}

}  // namespace
}  // namespace ludex
