/*
 * Drives the game program from outside and reads back what it leaves on disk. A test first
 * prepares the data folder through the preferences or a content copy, then Play writes the script
 * there and runs the program through the shell. Play returns once that run has ended, so logs and
 * saves can be read right after it.
 */
#include "GameRun.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace e2e {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

int OwnedIn(const std::string& userData, const std::string& item) {
  std::smatch m;
  // Fits compact JSON with name, id and amount in this order: after AfterTheTutorial(50), Coins
  // gives 50. The item name enters the pattern unescaped.
  const std::regex amount("\"name\":\"" + item + R"(","id":\d+,"amount":(-?\d+))");
  return std::regex_search(userData, m, amount) ? std::stoi(m[1]) : -1;
}

void GameRun::AfterTheTutorial(int coins) const {
  auto prefs = Prefs();
  prefs->setInt("TutorialFinished", 1);
  prefs->setInt("RateUsCheck", 1);
  prefs->setString("UserData", R"({"itemsList":[{"name":"Coins","id":8,"amount":)" +
                                   std::to_string(coins) +
                                   R"(,"isUnlock":true}],"currentCosmetics":[]})");
}

void GameRun::NewPlayer() {
  // This also removes the preferences file that the fixture's constructor wrote.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    std::filesystem::remove_all(entry.path());
}

int GameRun::Play(const std::string& script, const std::string& flags) {
  const auto file = dir.path() / "session.txt";
  // The temporary stream closes with this statement, so the script is complete before the program
  // starts.
  std::ofstream(file, std::ios::trunc) << script;
  const std::string cmd = std::string(PONDARO_BINARY_DIR) + "/apps/pondaro/pondaro --headless " +
                          "--seed 1 " + flags + " --data-dir " + dir.path().string() +
                          " --script " + file.string() + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameRun::HandPickedContent() const {
  const auto assets = dir.path() / "assets";
  // A later call reuses the copy already edited.
  if (!std::filesystem::exists(assets)) {
    std::filesystem::copy(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    PickToolsByHand(assets);
  }
  return "--assets " + assets.string();
}

void GameRun::PickToolsByHand(const std::filesystem::path& assets) {
  const auto scene = assets / "Scenes" / "Farm.json";
  std::string text = ReadFile(scene);
  const std::string on = R"("autotoolsType": "UpDownEvent")";
  const size_t at = text.find(on);
  ASSERT_NE(at, std::string::npos) << scene;
  text.replace(at, on.size(), R"("autotoolsType": "Disabled")");
  std::ofstream(scene, std::ios::trunc) << text;
}

}  // namespace e2e
