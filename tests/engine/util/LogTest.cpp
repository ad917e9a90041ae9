/*
 * Exercises the global log through its three outputs: LogCapture objects in memory, stderr and a
 * file. A line goes to whichever of these are active when it is written, so the tests switch one
 * off or on and look at the others. The stderr switch, the open file and the roll-over limit are
 * shared by the whole process, so a test that changes one puts it back before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/Log.h"
#include "engine/util/LogCapture.h"

namespace engine {
namespace {

// Line ends are stripped, and a file that can't be opened gives an empty list.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  // Closes first so that the log no longer holds the file when it is removed. Removing a file that
  // was never created is no error.
  void TearDown() override {
    log::closeFile();
    std::filesystem::remove(file_);
  }
  // The process id keeps test processes that run at the same time from sharing one file.
  const std::filesystem::path file_ = std::filesystem::path(::testing::TempDir()) /
                                      ("pondaro-log-" + std::to_string(::getpid()) + ".txt");
};

TEST(LogCapture, RecordsLevelAndText) {
  LogCapture capture;
  log::error("disk full");
  log::warning("slow frame");
  log::info("started");
  log::write(LogLevel::Warning, "again");

  const std::vector<LogLine> expected = {{LogLevel::Error, "disk full"},
                                         {LogLevel::Warning, "slow frame"},
                                         {LogLevel::Info, "started"},
                                         {LogLevel::Warning, "again"}};
  EXPECT_EQ(capture.lines(), expected);
  EXPECT_EQ(capture.count(LogLevel::Error), 1u);
  EXPECT_EQ(capture.count(LogLevel::Warning), 2u);
  EXPECT_EQ(capture.count(LogLevel::Info), 1u);
  EXPECT_TRUE(capture.contains("slow"));
  EXPECT_FALSE(capture.contains("[warning]"));  // the text only, not the prefix
  EXPECT_EQ(capture.lines()[0].formatted(), "[error] disk full");

  capture.clear();
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(capture.contains("disk"));
}

// An inner capture does not take lines away from the outer one; it just sees those written during
// its own lifetime.
TEST(LogCapture, NestedCapturesAllReceiveLines) {
  LogCapture outer;
  log::info("one");
  {
    LogCapture inner;
    log::info("two");
    EXPECT_EQ(inner.lines(), (std::vector<LogLine>{{LogLevel::Info, "two"}}));
  }
  log::info("three");
  EXPECT_EQ(outer.lines(),
            (std::vector<LogLine>{
                {LogLevel::Info, "one"}, {LogLevel::Info, "two"}, {LogLevel::Info, "three"}}));
}

TEST(Log, WritesPrefixedLinesToStderrUnlessSwitchedOff) {
  ::testing::internal::CaptureStderr();
  log::warning("low water");
  log::error("no seeds");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] low water\n[error] no seeds\n");

  LogCapture capture;
  ::testing::internal::CaptureStderr();
  // Off for a single line only: the switch is global, and later tests would otherwise run without
  // stderr output.
  log::setStderr(false);
  log::info("quiet");
  log::setStderr(true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(capture.contains("quiet"));  // still captured
}

TEST_F(LogFileTest, FileLinesCarryAUtcStampAndAppend) {
  log::openFile(file_);
  log::info("first");
  log::error("second");
  log::closeFile();
  // Written while no file is open, so it must be missing from the lines read back below.
  log::info("not in the file");
  // Opening the same path again must append; truncating would lose "first" and "second".
  log::openFile(file_);
  log::warning("third");
  log::closeFile();

  const std::regex stamp(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z )");
  const std::vector<std::string> lines = fileLines(file_);
  const std::vector<std::string> texts = {"[info] first", "[error] second", "[warning] third"};
  ASSERT_EQ(lines.size(), texts.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[i], match, stamp)) << lines[i];
    // regex_search can match anywhere, so the position check pins the stamp to the start of the
    // line, and the suffix is then exactly the prefixed text.
    EXPECT_EQ(match.position(), 0) << lines[i];
    EXPECT_EQ(match.suffix().str(), texts[i]);
  }
}

TEST_F(LogFileTest, LinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  log::setStderr(false);
  log::openFile(file_);
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        log::info("thread " + std::to_string(t) + " line " + std::to_string(i) + " end");
      }
    });
  }
  // All writers must be done before the file is closed, or their remaining lines would miss it.
  for (std::thread& thread : threads) thread.join();
  log::closeFile();
  log::setStderr(true);

  EXPECT_EQ(capture.count(LogLevel::Info), static_cast<size_t>(kThreads * kLines));
  // regex_match has to cover the whole line, so two lines mixed together fail. The single \d for
  // the thread limits kThreads to 10.
  const std::regex whole(R"(\S+Z \[info\] thread \d line \d+ end)");
  const std::vector<std::string> lines = fileLines(file_);
  EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  for (const std::string& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReported) {
  LogCapture capture;
  log::setStderr(false);
  // file_ was never created, so a path with missing folders below it can't be opened.
  log::openFile(file_ / "no" / "such" / "folder.txt");
  log::setStderr(true);
  EXPECT_EQ(capture.count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.contains("folder.txt"));
}

// A long session keeps its log bounded: past the limit the file rolls over into "<file>.1", the
// one old file kept, and no line is split or lost across the turn.
TEST_F(LogFileTest, RollsOverAtTheLimitKeepingOneOldFile) {
  log::setStderr(false);
  // A stamped line here takes about 58 bytes, so 100 of them make some 5800. Two files of 2000
  // can't hold that: the file turns more than once and the oldest lines are gone at the end.
  log::setRollOverBytes(2000);
  log::openFile(file_);
  for (int i = 0; i < 100; ++i) log::info("line " + std::to_string(i) + " of a long session");
  log::closeFile();
  // The limit and stderr are restored before the first ASSERT, since a failed ASSERT leaves the
  // test at once.
  log::setRollOverBytes(log::kRollOverBytes);
  log::setStderr(true);

  std::filesystem::path old = file_;
  // += appends to the file name itself, where / would name a child of it.
  old += ".1";
  ASSERT_TRUE(std::filesystem::exists(old));
  EXPECT_LE(std::filesystem::file_size(file_), 2000u);
  EXPECT_LE(std::filesystem::file_size(old), 2000u);
  const std::vector<std::string> current = fileLines(file_), previous = fileLines(old);
  ASSERT_FALSE(current.empty());
  EXPECT_NE(current.back().find("line 99 of"), std::string::npos);
  // The old file ends right where the current one begins.
  const auto number = [](const std::string& line) {
    // Skips the 5 characters of "line "; stoi then stops at the space after the digits.
    const size_t at = line.find("line ") + 5;
    return std::stoi(line.substr(at));
  };
  EXPECT_EQ(number(previous.back()) + 1, number(current.front()));
  // A second turn must replace the ".1" file, not push it on to ".1.1".
  std::filesystem::path older = old;
  older += ".1";
  EXPECT_FALSE(std::filesystem::exists(older));
  // TearDown only removes file_, so the rolled-over file is deleted here.
  std::filesystem::remove(old);
}

}  // namespace
}  // namespace engine
