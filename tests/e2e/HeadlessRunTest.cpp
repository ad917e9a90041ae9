#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

namespace {

std::string program() { return std::string(PONDARO_BINARY_DIR) + "/apps/pondaro/pondaro"; }

std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

int runProgram(const std::string& args) {
  const std::string cmd = program() + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRunTest, RunsAFixedNumberOfFramesAndLeavesItsLog) {
  testing_support::TempFolder dir;
  ASSERT_EQ(runProgram("--headless --frames 120 --data-dir " + dir.path().string()), 0);
  const std::string log = readFile(dir.path() / "pondaro.log");
  EXPECT_NE(log.find("[info] quit"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.db"));
}

TEST(HeadlessRunTest, BadFlagsAndScriptsFailWithAMessage) {
  testing_support::TempFolder dir;
  EXPECT_EQ(runProgram("--frames nope"), 2);
  const auto script = dir.path() / "bad.txt";
  std::ofstream(script) << "wait 1s\nfly away\n";
  EXPECT_EQ(
      runProgram("--headless --data-dir " + dir.path().string() + " --script " + script.string()),
      1);
  EXPECT_NE(readFile(dir.path() / "pondaro.log").find("line 2"), std::string::npos);
}

TEST(HeadlessRunTest, ScriptedSessionRunsToItsQuit) {
  testing_support::TempFolder dir;
  const auto script = dir.path() / "s.txt";
  std::ofstream(script) << "clock set 2026-12-23T10:00:00\nwait 10f\nlog halfway\nfocus lost\n"
                           "focus gained\nwait 0.5s\nquit\n";
  ASSERT_EQ(
      runProgram("--headless --data-dir " + dir.path().string() + " --script " + script.string()),
      0);
  const std::string log = readFile(dir.path() / "pondaro.log");
  EXPECT_NE(log.find("script: halfway"), std::string::npos) << log;
  EXPECT_NE(log.find("[info] quit"), std::string::npos);
}

}  // namespace

namespace {

TEST(ShippedContentTest, EveryContentFileValidates) {
  EXPECT_EQ(runProgram("--validate-assets"), 0)
      << "run `pondaro --validate-assets` to see the faults";
}

}  // namespace
