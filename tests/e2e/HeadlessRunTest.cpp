/*
 * Runs the built game program as a separate process and judges it by its exit status, its printed
 * output, its log and its screenshots. Each test that needs files makes its own temporary folder
 * and passes it, or a path below it, as the data folder. One helper discards the output and the
 * other keeps it in a file; both wait for the program to end, so the files can be read straight
 * afterwards. The last test checks the shipped content through the program's own validation flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/render/Bitmap.h"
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
  // A normal exit gives the code 0 to 255; -1 stands for a shell that could not be started or was
  // ended by a signal, so it matches no expected status.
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
  // A malformed flag value gives status 2, while the script error below gives 1.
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
  // The order of the redirections matters: standard output goes to the file first, then standard
  // error joins it, so messages from both are kept.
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
  // The cases with status 2 are faults in the command line itself; those with status 1 have
  // well-formed flags that name something the program cannot use. Where a flag stands in the place
  // of a value, as in "--data-dir --frames 5", it must be reported as a missing value.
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
    // The shell truncates the output file for each case, so a message from an earlier case cannot
    // satisfy a later one.
    const Outcome o = runCapturing(c.args, dir.path() / "out.txt");
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.args << "\n" << o.output;
  }
  // The path is relative, and the program inherits the test's working directory, so a folder
  // wrongly named after the flag would turn up here.
  EXPECT_FALSE(std::filesystem::exists("--frames")) << "a flag was taken as the data folder";
}

TEST(HeadlessRunTest, ScriptedSessionRunsToItsQuit) {
  testing_support::TempFolder dir;
  const auto script = dir.path() / "s.txt";
  // No frame limit is passed, so the script's own quit has to end the run.
  std::ofstream(script) << "clock set 2026-12-23T10:00:00\nwait 10f\nlog halfway\nfocus lost\n"
                           "focus gained\nwait 0.5s\nquit\n";
  ASSERT_EQ(
      runProgram("--headless --data-dir " + dir.path().string() + " --script " + script.string()),
      0);
  const std::string log = readFile(dir.path() / "pondaro.log");
  EXPECT_NE(log.find("script: halfway"), std::string::npos) << log;
  EXPECT_NE(log.find("[info] quit"), std::string::npos);
}

// A data folder that cannot be made or written lets the game run, and says so: in the log and on
// a banner across the top of the screen.
TEST(HeadlessRunTest, AnUnwritableDataFolderShowsABanner) {
  testing_support::TempFolder dir;
  // A regular file stands where the first case needs a parent folder, so "file/sub" cannot be
  // created, whatever the user's permissions.
  std::ofstream(dir.path() / "file") << "not a folder";
  struct Case {
    std::string dataDir;
    bool banner;
  };
  const Case cases[] = {{(dir.path() / "file" / "sub").string(), true},
                        {(dir.path() / "fine").string(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataDir);
    const auto shot = dir.path() / "shot.png";
    const Outcome o = runCapturing(
        "--headless --frames 3 --seed 5 --data-dir " + c.dataDir + " --screenshot " + shot.string(),
        dir.path() / "out.txt");
    EXPECT_EQ(o.status, 0) << o.output;
    // Comparing with the flag checks both directions: the message must appear in the first case
    // and be absent in the second.
    EXPECT_EQ(o.output.find("progress cannot be saved: ") != std::string::npos, c.banner)
        << o.output;
    const auto picture = engine::Bitmap::loadPng(shot);
    ASSERT_TRUE(picture);
    const engine::Color p = picture->pixel(30, 125);  // left end of the banner
    // The banner counts as present when red exceeds green by more than 0.25, so its exact shade
    // may change.
    EXPECT_EQ(p.r > p.g + 0.25f, c.banner) << p.r << " " << p.g << " " << p.b;
  }
}

// Screenshots are what players see: the farm's first frame drawn in a window (under a virtual
// display) and headless agree. Renderers filter a little differently, so the pictures are
// compared by the mean colour of small blocks; a part drawn in one and not the other, or drawn
// shifted, shows as a block far off.
TEST(HeadlessRunTest, WindowAndHeadlessDrawTheSameFrame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  testing_support::TempFolder dir;
  // Separate data folders keep the first run's saves from influencing the second.
  const auto window = dir.path() / "window", headless = dir.path() / "headless";
  const std::string args = " --frames 1 --seed 5 --screenshot ";
  // The display's libraries keep memory they free only when unloaded: no leak check for them.
  ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                         program() + args + (window / "shot.png").string() + " --data-dir " +
                         window.string() + " >/dev/null 2>&1")
                            .c_str()),
            0);
  ASSERT_EQ(runProgram("--headless" + args + (headless / "shot.png").string() + " --data-dir " +
                       headless.string()),
            0);
  const auto a = engine::Bitmap::loadPng(window / "shot.png");
  const auto b = engine::Bitmap::loadPng(headless / "shot.png");
  ASSERT_TRUE(a && b);
  // Equal sizes are required before the loops, which read both pictures at coordinates bounded by
  // the first one alone.
  ASSERT_EQ(a->width(), b->width());
  ASSERT_EQ(a->height(), b->height());
  constexpr int kBlock = 16;
  float worst = 0;
  // Only whole blocks are compared: at a width of 540, 33 blocks cover 528 columns and the last 12
  // are left out.
  for (int by = 0; by + kBlock <= a->height(); by += kBlock) {
    for (int bx = 0; bx + kBlock <= a->width(); bx += kBlock) {
      float sum[3] = {0, 0, 0};
      for (int y = by; y < by + kBlock; ++y) {
        for (int x = bx; x < bx + kBlock; ++x) {
          const engine::Color p = a->pixel(x, y), q = b->pixel(x, y);
          // The differences keep their sign, so small shifts of an edge inside a block cancel out.
          sum[0] += p.r - q.r;
          sum[1] += p.g - q.g;
          sum[2] += p.b - q.b;
        }
      }
      // Dividing by the 256 pixels gives the mean per channel. A difference of 0.3 on 64 pixels
      // gives 0.075 and passes; on 128 pixels it gives 0.15 and fails.
      for (float v : sum) worst = std::max(worst, std::abs(v) / (kBlock * kBlock));
    }
  }
  EXPECT_LT(worst, 0.1f) << "a block of the frames differs by " << worst;
}

}  // namespace

namespace {

// The helper discards the program's output, so a failure shows just the status, and the message
// names the command that lists the faults.
TEST(ShippedContentTest, EveryContentFileValidates) {
  EXPECT_EQ(runProgram("--validate-assets"), 0)
      << "run `pondaro --validate-assets` to see the faults";
}

}  // namespace
