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

// Runs the program and keeps what it printed.
struct Outcome {
  int status;
  std::string output;
};
Outcome runCapturing(const std::string& args, const std::filesystem::path& outFile) {
  const std::string cmd = program() + " " + args + " >" + outFile.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outFile)};
}

// Every start-up failure ends with a non-zero status and says what went wrong.
TEST(HeadlessRunTest, StartUpFailuresExitNonZeroWithAMessage) {
  testing_support::TempFolder dir;
  const std::string data = " --data-dir " + dir.path().string();
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"--headless --frames 5 --assets /nonexistent" + data, 1, "/nonexistent"},
      {"--headless --frames 5 --scene Nope" + data, 1, "Nope"},
      {"--headless --frames 5 --screenshot /nonexistent/x.png" + data, 1, "/nonexistent/x.png"},
      {"--headless --data-dir --frames 5", 2, "--data-dir needs a value"},
      {"--headless --frames", 2, "--frames needs a value"},
      {"--headless --data-dir=", 2, "--data-dir needs a value"},
      {"--headless --script --frames 5" + data, 2, "--script needs a value"},
      {"--bogus", 2, "unknown flag --bogus"},
  };
  for (const Case& c : cases) {
    const Outcome o = runCapturing(c.args, dir.path() / "out.txt");
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.args << "\n" << o.output;
  }
  EXPECT_FALSE(std::filesystem::exists("--frames")) << "a flag was taken as the data folder";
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
