#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string program() { return std::string(PONDARO_BINARY_DIR) + "/apps/pondaro/pondaro"; }

std::string readFile(const fs::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> namesContaining(const fs::path& folder, const std::string& part) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(part) != std::string::npos) found.push_back(name);
  }
  return found;
}

// The game killed at random moments while it saves over and over (every focus change saves the
// farm, the inventory, the preferences and the rewards queue): the next start finds every file
// readable, sets nothing aside and leaves no temporary file behind.
TEST(KillTest, KillsDuringSavesLoseNothingAndLeaveNothingBehind) {
  testing_support::TempFolder dir;
  const fs::path data = dir.path() / "data", script = dir.path() / "saves.txt";
  {
    std::ofstream s(script);
    s << "wait 5f\n";
    for (int i = 0; i < 400; ++i) s << "focus lost\nwait 1f\nfocus gained\nwait 1f\n";
    s << "quit\n";
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> delayMs(150, 900);
  int killed = 0;
  for (int round = 0; round < 15; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int devNull = ::open("/dev/null", O_WRONLY);
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
      ::execl(program().c_str(), "pondaro", "--headless", "--data-dir", data.c_str(), "--script",
              script.c_str(), "--ludex-host", "http://127.0.0.1:9", nullptr);
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    killed += ::kill(child, SIGKILL) == 0;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
  }
  EXPECT_GT(killed, 0);

  fs::remove(data / "pondaro.log");
  const std::string cmd = program() + " --headless --frames 5 --ludex-host http://127.0.0.1:9 " +
                          "--data-dir " + data.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string log = readFile(data / "pondaro.log");
  EXPECT_EQ(log.find("unreadable"), std::string::npos) << log;
  EXPECT_EQ(namesContaining(data, ".bad-"), std::vector<std::string>{}) << log;
  EXPECT_EQ(namesContaining(data, ".tmp-"), std::vector<std::string>{}) << log;
  EXPECT_TRUE(fs::exists(data / "inventory.inv"));
}

}  // namespace
