/*
 * Checks that opening a URL runs a configurable command, reports success by its exit status and
 * leaves no child process behind. The command and the callback that can replace it are static, so
 * the fixture's destructor restores both after each test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"

namespace {

using engine::Application;

class OpenUrlTest : public ::testing::Test {
 protected:
  ~OpenUrlTest() override {
    Application::setOpenerCommand({"xdg-open"});
    Application::setUrlOpener(nullptr);
  }
  // No child of this process is left unreaped.
  static bool NoChildLeft() {
    int status = 0;
    // With no children at all waitpid fails with ECHILD; 0 would mean one still running, and a
    // process id one that had ended without being reaped.
    return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
  }
};

TEST_F(OpenUrlTest, SucceedsOnlyWhenTheOpenerExitsZeroAndLeavesNoChild) {
  struct Case {
    std::vector<std::string> command;
    bool opened;
  };
  // Covers exit codes, death by a signal and a program that cannot be started.
  const Case cases[] = {
      {{"true"}, true},
      {{"false"}, false},
      {{"sh", "-c", "exit 3", "opener"}, false},
      {{"sh", "-c", "kill -9 $$", "opener"}, false},
      {{"/nonexistent/opener"}, false},
  };
  for (const Case& c : cases) {
    Application::setOpenerCommand(c.command);
    EXPECT_EQ(Application::openUrl("https://example.invalid/app"), c.opened) << c.command[0];
    EXPECT_TRUE(NoChildLeft()) << c.command[0];
  }
}

TEST_F(OpenUrlTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  const std::string address = "https://x.invalid/?a=1&b=$(touch /tmp/never);c d";
  // The script checks that its only argument is the address, byte for byte.
  Application::setOpenerCommand({"sh", "-c", "[ \"$#\" = 1 ] && [ \"$1\" = \"$0\" ]", address});
  // The shell takes the word after the script as $0 and the address openUrl appends as $1, so the
  // two match here and differ once an "x" is added.
  EXPECT_TRUE(Application::openUrl(address));
  EXPECT_FALSE(Application::openUrl(address + "x"));
}

TEST_F(OpenUrlTest, ARecordingOpenerReplacesTheDesktopsOne) {
  std::vector<std::string> opened;
  // This command would fail, so a true result can only come from the callback.
  Application::setOpenerCommand({"false"});
  Application::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(Application::openUrl("https://store.invalid/details?id=a"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.invalid/details?id=a"});
  Application::setUrlOpener(nullptr);
  EXPECT_FALSE(Application::openUrl("https://store.invalid/")) << "the desktop's opener again";
}

}  // namespace
