#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"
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

// What a finished run leaves saved: the kinds of the farm's objects per holder document, the
// inventory file and the wallet. Ducks walk, so positions are left out.
struct Saved {
  std::vector<std::multiset<std::string>> farm;
  std::string inventory;
  std::string wallet;
  bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Saved& saved) {
  out << saved.farm.size() << " holders:";
  for (const auto& holder : saved.farm) {
    out << " [";
    for (const std::string& kind : holder) out << kind << " ";
    out << "]";
  }
  return out << "\ninventory " << saved.inventory << "\nwallet " << saved.wallet;
}

Saved savedState(const fs::path& data) {
  Saved saved;
  const std::string farm = readFile(data / "FarmData");
  size_t start = 0;
  for (size_t end = farm.find("//"); end != std::string::npos; end = farm.find("//", start)) {
    std::multiset<std::string> kinds;
    const auto doc = engine::parseJson(std::string_view(farm).substr(start, end - start));
    if (doc && doc->contains("datas")) {
      for (const auto& record : (*doc)["datas"]) {
        const auto& s = record.value("s", engine::Json::array());
        kinds.insert(s.empty() || !s[0].is_string() ? std::string("?") : s[0].get<std::string>());
      }
    }
    saved.farm.push_back(std::move(kinds));
    start = end + 2;
  }
  saved.inventory = readFile(data / "inventory.inv");
  if (auto prefs = engine::Prefs::open(data / "prefs.db"))
    saved.wallet = prefs->getString("UserData");
  return saved;
}

// Rounds of kills: a short loop by default; PONDARO_KILL_ROUNDS sets a long one for a run by hand.
int killRounds() {
  const char* rounds = std::getenv("PONDARO_KILL_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 15;
}

// One headless run on a fixed wall clock (no farm update after the first), `body` between start
// and quit; returns the exit status.
int playOnce(const fs::path& data, const fs::path& script, const std::string& body) {
  {
    std::ofstream s(script);
    s << "clock set 2026-12-23T10:00:00\n" << body << "quit\n";
  }
  const std::string cmd = program() + " --headless --ludex-host http://127.0.0.1:9 --data-dir " +
                          data.string() + " --script " + script.string() + " >/dev/null 2>&1";
  return std::system(cmd.c_str());
}

// The game killed at random moments while it saves over and over (every focus change saves the
// farm, the inventory, the preferences and the rewards queue): the next start finds every file
// readable, sets nothing aside, leaves no temporary file behind and has lost nothing.
TEST(KillTest, KillsDuringSavesLoseNothingAndLeaveNothingBehind) {
  testing_support::TempFolder dir;
  const fs::path data = dir.path() / "data", script = dir.path() / "saves.txt";
  // The first run fills the farm (the fill comes half a second in) and saves it.
  ASSERT_EQ(playOnce(data, dir.path() / "first.txt", "wait 60f\n"), 0);
  const Saved before = savedState(data);
  ASSERT_FALSE(before.farm.empty());
  ASSERT_FALSE(before.inventory.empty());
  ASSERT_FALSE(before.wallet.empty());
  {
    std::ofstream s(script);
    s << "clock set 2026-12-23T10:00:00\nwait 5f\n";
    for (int i = 0; i < 400; ++i) s << "focus lost\nwait 1f\nfocus gained\nwait 1f\n";
    s << "quit\n";
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> delayMs(150, 900);
  int killed = 0;
  const int rounds = killRounds();
  for (int round = 0; round < rounds; ++round) {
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
  std::printf("%d of %d rounds killed\n", killed, rounds);

  fs::remove(data / "pondaro.log");
  ASSERT_EQ(playOnce(data, dir.path() / "last.txt", "wait 5f\n"), 0);
  const std::string log = readFile(data / "pondaro.log");
  EXPECT_EQ(log.find("unreadable"), std::string::npos) << log;
  EXPECT_EQ(namesContaining(data, ".bad-"), std::vector<std::string>{}) << log;
  EXPECT_EQ(namesContaining(data, ".tmp-"), std::vector<std::string>{}) << log;
  EXPECT_EQ(savedState(data), before);
}

}  // namespace
