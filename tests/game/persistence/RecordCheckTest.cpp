/*
 * Tests two jobs of RecordCheck: turning positions into whole hundredths or tenths and back, and
 * checking the numbers of a loaded record. The conversions must stop at the position limit and
 * give the same integer after a save and load. The checks chain on one object, which logs its
 * first fault and then stays failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/util/LogCapture.h"
#include "game/persistence/RecordCheck.h"

namespace {

using pondaro::RecordCheck;
using pondaro::StoreDataClass;

TEST(RecordCheckTest, PositionsSaveWithoutOverflowAndComeBackToTheSameHundredth) {
  struct Case {
    float units;
    int32_t hundredths;
  };
  // Digits past the hundredth are cut toward zero, so 12.345 gives 1234 and -12.349 gives -1234.
  // Yet 0.29f must give 29, although the float lies slightly below 0.29. Infinity stops at the
  // limit and NaN becomes 0.
  const Case cases[] = {
      {0.29f, 29},
      {-0.29f, -29},
      {12.345f, 1234},
      {-12.349f, -1234},
      {1e12f, RecordCheck::kPositionLimit},
      {-1e12f, -RecordCheck::kPositionLimit},
      {std::numeric_limits<float>::infinity(), RecordCheck::kPositionLimit},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecordCheck::toHundredths(c.units), c.hundredths) << c.units;
  // Every saved hundredth reads back to itself, save after save.
  for (int32_t h = -5000; h <= 5000; ++h) {
    // ASSERT ends the test at the first mismatch, instead of reporting up to 10001 of them.
    ASSERT_EQ(RecordCheck::toHundredths(RecordCheck::fromHundredths(h)), h);
  }
  // Out to the position limit too, where a float has no room left for hundredths; and in tenths.
  for (int32_t h : {9967294, -9967294, 8388609, 9999999, -10000000, 123457, 16777}) {
    // 9967294 hundredths is 99672.94, where neighbouring floats are about 0.0078 apart, so the
    // conversion must absorb that error to land on the same integer.
    EXPECT_EQ(RecordCheck::toHundredths(RecordCheck::fromHundredths(h)), h) << h;
    const int32_t tenths = h / 10;
    EXPECT_EQ(RecordCheck::toTenths(RecordCheck::fromTenths(tenths)), tenths) << tenths;
  }
  // The limit in tenths is a tenth of the one in hundredths, so both stand for the same distance.
  EXPECT_EQ(RecordCheck::toTenths(1e12f), RecordCheck::kPositionLimit / 10);
  EXPECT_EQ(RecordCheck::toTenths(-0.37f), -3);
}

TEST(RecordCheckTest, TheFirstFaultIsLoggedOnceAndTheCheckStaysFailed) {
  struct Case {
    const char* label;
    bool (*check)(RecordCheck&);
    bool ok;
  };
  // Static, so that the lambdas below can use it without a capture; a capturing lambda would not
  // convert to the plain function pointer in Case.
  static const StoreDataClass r = [] {
    StoreDataClass record;
    record.i = {1, 2, 3};
    return record;
  }();
  const Case cases[] = {
      {"lengths met", [](RecordCheck& c) { return c.lengths(r, 3).ok(); }, true},
      {"too few ints", [](RecordCheck& c) { return c.lengths(r, 4).ok(); }, false},
      {"too few texts", [](RecordCheck& c) { return c.lengths(r, 0, 0, 1).ok(); }, false},
      {"position at the limit",
       [](RecordCheck& c) { return c.position("x", RecordCheck::kPositionLimit).ok(); }, true},
      {"far position", [](RecordCheck& c) { return c.position("x", 2147483647).ok(); }, false},
      {"negative count", [](RecordCheck& c) { return c.count("amount", -1).ok(); }, false},
      {"state 99", [](RecordCheck& c) { return c.range("state", 99, 0, 4).ok(); }, false},
      {"state -7", [](RecordCheck& c) { return c.range("state", -7, 0, 4).ok(); }, false},
      {"NaN growth", [](RecordCheck& c) { return c.finite("growth", std::nanf(""), 0, 1).ok(); },
       false},
      {"two faults", [](RecordCheck& c) { return c.range("a", 9, 0, 1).range("b", 9, 0, 1).ok(); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new capture and a new check for each case keep one case's fault out of the next one's
    // count.
    engine::LogCapture log;
    RecordCheck check("plot");
    EXPECT_EQ(c.check(check), c.ok);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), c.ok ? 0u : 1u);
    EXPECT_EQ(log.contains("saved plot: "), !c.ok);
  }
}

}  // namespace
