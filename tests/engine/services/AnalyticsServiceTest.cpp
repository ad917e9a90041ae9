/*
 * Checks that analytics events wait in a queue and reach the file as one JSON object per line when
 * flushed. The test sets the clock, sends events, flushes, then reads the file back through Lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "engine/time/DateTime.h"
#include "support/TestWorld.h"

namespace {

std::vector<engine::Json> Lines(const std::filesystem::path& file) {
  std::vector<engine::Json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(*engine::parseJson(line));
  return out;
}

TEST(AnalyticsServiceTest, EventsWithValuesOfAnyKindAreAppendedAsJsonLinesWhenFlushed) {
  testing_support::TestWorld tw;
  // A set time makes the "time" value in the written line predictable.
  tw.clock().set(engine::DateTime(2026, 12, 24, 10, 30, 5));
  const auto file = tw.dataFolder() / "analytics.jsonl";
  engine::AnalyticsService service;
  service.SetContext("sessionCount", 3);
  service.CustomEvent(
      "Exchange",
      {{"itemAmount", 12}, {"name", "Carrot"}, {"rate", 2.5}, {"first", true}, {"ids", {1, 2}}});
  EXPECT_FALSE(std::filesystem::exists(file)) << "queued until the flush";
  service.Flush();
  service.CustomEvent("HatchEgg", engine::Json());
  service.Flush();
  // With nothing queued this flush must add nothing, or the count of two lines would fail.
  service.Flush();
  const std::vector<engine::Json> lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u) << "each event once";
  // The expected time is the clock's text with the character at index 10 replaced by T and a Z
  // added.
  EXPECT_EQ(engine::dumpJson(lines[0]),
            R"({"event":"Exchange","parameters":{"itemAmount":12,"name":"Carrot","rate":2.5,)"
            R"("first":true,"ids":[1,2]},"time":")" +
                engine::DateTime::utcNow().toString().replace(10, 1, "T") +
                R"(Z","sessionCount":3})");
  // Null parameters are written as an empty object.
  EXPECT_EQ(lines[1]["parameters"], engine::Json::object());

  engine::AnalyticsService next;  // a later run appends
  next.CustomEvent("Later", engine::Json::object());
  next.Flush();
  EXPECT_EQ(Lines(file).size(), 3u);
}

}  // namespace
