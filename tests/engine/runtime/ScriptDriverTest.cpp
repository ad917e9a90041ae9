/*
 * Checks the small script language that drives a run: text is parsed into a list of commands,
 * which a driver then carries out through hooks. Parsing stops with an error naming the line when
 * a command is malformed. The driver is called once before each frame with the current time and
 * runs commands until a wait holds it back.
 */
#include <gtest/gtest.h>

#include "engine/runtime/ScriptDriver.h"

using engine::ScriptCommand;
using engine::ScriptDriver;
using K = ScriptCommand::Kind;

TEST(ScriptDriverTest, ParsesEachLineKind) {
  std::string error;
  auto cmds = ScriptDriver::parse(
      "# a first run\n"
      "wait 1.5s\n"
      "wait 30f\n"
      "wait 2 frames\n"
      "press 100 200\n"
      "move 120.5 260\n"
      "release 120 260   # end of the drag\n"
      "tap 5 6\n"
      "key Left\n"
      "keydown W\n"
      "keyup W\n"
      "text hello world\n"
      "focus lost\n"
      "focus gained\n"
      "clock +31m\n"
      "clock -2h\n"
      "clock set 2026-12-23T10:00:00\n"
      "screenshot shot.png\n"
      "\n"
      "quit\n",
      error);
  ASSERT_TRUE(cmds) << error;
  const std::vector<K> kinds = {
      K::WaitSeconds, K::WaitFrames,   K::WaitFrames,   K::Press,    K::Move,       K::Release,
      K::Tap,         K::Key,          K::KeyDown,      K::KeyUp,    K::Text,       K::FocusLost,
      K::FocusGained, K::ClockAdvance, K::ClockAdvance, K::ClockSet, K::Screenshot, K::Quit};
  // Must stop the test on a mismatch, because the checks below index into the list.
  ASSERT_EQ(cmds->size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ((*cmds)[i].kind, kinds[i]) << i;
  EXPECT_DOUBLE_EQ((*cmds)[0].number, 1.5);
  EXPECT_DOUBLE_EQ((*cmds)[2].number, 2);
  EXPECT_FLOAT_EQ((*cmds)[4].x, 120.5f);
  EXPECT_EQ((*cmds)[10].text, "hello world");
  // Clock steps are held in seconds: 31 minutes are 1860, and two hours back are -7200.
  EXPECT_DOUBLE_EQ((*cmds)[13].number, 31 * 60);
  EXPECT_DOUBLE_EQ((*cmds)[14].number, -7200);
  EXPECT_EQ((*cmds)[15].text, "2026-12-23T10:00:00");
  EXPECT_EQ((*cmds)[17].line, 20);
}

TEST(ScriptDriverTest, ReportsTheFirstBadLine) {
  for (const char* bad : {"wait\n", "press 1\n", "focus sideways\n", "clock +5x\n", "jump 1 2\n",
                          "wait -1s\n", "key Enter\n", "keydown w\n", "keyup LeftArrow\n"}) {
    std::string error;
    EXPECT_FALSE(ScriptDriver::parse(std::string("wait 1s\n") + bad, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(ScriptDriverTest, WaitsHoldBackTheCommandsThatFollow) {
  std::string error;
  auto cmds = ScriptDriver::parse(
      "press 1 1\nwait 3f\nrelease 1 1\nwait 0.5s\nfocus lost\nclock +1m\nkey A\nquit\n", error);
  ASSERT_TRUE(cmds);
  ScriptDriver d(std::move(*cmds));
  std::vector<std::string> seen;
  ScriptDriver::Hooks h;
  // A "key" command reaches this hook as a key down followed by a key up, so the last branch only
  // has to stand for the release of a key.
  h.input = [&](const ScriptCommand& c) {
    seen.push_back(c.kind == K::Press     ? "press"
                   : c.kind == K::Release ? "release"
                   : c.kind == K::KeyDown ? "down " + c.text
                                          : "up " + c.text);
  };
  h.focus = [&](bool f) { seen.push_back(f ? "gained" : "lost"); };
  h.clockAdvance = [&](double s) {
    seen.push_back("clock " + std::to_string(static_cast<int>(s)));
  };
  h.quit = [&] { seen.push_back("quit"); };
  d.setHooks(h);

  double t = 0;
  std::vector<size_t> perFrame;
  // The waits take about 33 frames, 3 plus half a second at 60 a second; the limit of 60 ends the
  // loop even if the script never finishes.
  for (int frame = 0; frame < 60 && !d.finished(); ++frame) {
    d.beforeFrame(t);
    // A running total: it stays at 1 through frames 0 to 2 and becomes 2 in frame 3, when the
    // release follows the wait.
    perFrame.push_back(seen.size());
    t += 1.0 / 60;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"press", "release", "lost", "clock 60", "down A",
                                            "up A", "quit"}));
  EXPECT_EQ(perFrame[0], 1u);  // press, then three frames of waiting
  EXPECT_EQ(perFrame[2], 1u);
  EXPECT_EQ(perFrame[3], 2u);  // release
  EXPECT_TRUE(d.finished());
}

TEST(ScriptDriverTest, AnUnknownKeyNameSaysWhichNamesExist) {
  std::string error;
  EXPECT_FALSE(ScriptDriver::parse("wait 1f\nkey Enter\n", error));
  EXPECT_NE(error.find("line 2: unknown key \"Enter\""), std::string::npos) << error;
  // "Return" is not in the script, so finding it shows that the message lists valid names.
  EXPECT_NE(error.find("Return"), std::string::npos) << error;
  for (const char* good : {"key Return", "keydown A", "keyup 7", "key Space", "key Tab"}) {
    EXPECT_TRUE(ScriptDriver::parse(good, error)) << good << ": " << error;
  }
}
