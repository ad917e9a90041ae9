/*
 * Checks that command line flags are parsed into typed options, and that a bad flag or value gives
 * no result and a reason in the error string.
 */
#include <gtest/gtest.h>

#include "engine/runtime/CommandLine.h"

using engine::CommandLine;

TEST(CommandLineTest, ReadsEveryFlag) {
  std::string error;
  // "--seed=7" covers the joined form, the other flags with values the form with two arguments.
  auto o = CommandLine::parse(
      {"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--seed=7", "--script", "s.txt",
       "--screenshot", "out.png", "--dev", "--ludex-host", "http://127.0.0.1:1", "--assets", "a",
       "--ads", "skip", "--tutorial", "numbered"},
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->dev);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->dataDir->string(), "/tmp/d");
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_EQ(o->script->string(), "s.txt");
  EXPECT_EQ(o->screenshot->string(), "out.png");
  EXPECT_EQ(o->assetsDir->string(), "a");
  // These flags have no field of their own here and are read from the settings map, keyed without
  // the dashes.
  EXPECT_EQ(o->settings.at("ludex-host"), "http://127.0.0.1:1");
  EXPECT_EQ(o->settings.at("ads"), "skip");
  EXPECT_EQ(o->settings.at("tutorial"), "numbered");
}

TEST(CommandLineTest, RejectsFaultsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  // "-3" is taken as the value of "--frames" and refused as a number, not read as another flag.
  const Case cases[] = {
      {{"--frames"}, "needs a value"},       {{"--frames", "ten"}, "whole number"},
      {{"--frames", "-3"}, "whole number"},  {{"--seed", "1x"}, "whole number"},
      {{"--bogus"}, "unknown flag --bogus"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CommandLine::parse(c.args, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}
