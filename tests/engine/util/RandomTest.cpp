#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/util/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(12345);
  Random b(12345);
  Random c(12346);
  std::vector<uint32_t> first;
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const uint32_t x = a.nextUInt();
    first.push_back(x);
    EXPECT_EQ(x, b.nextUInt());
    if (x != c.nextUInt()) ++differences;
  }
  EXPECT_GT(differences, 95);
  a.seed(12345);
  for (uint32_t x : first) EXPECT_EQ(a.nextUInt(), x);
}

TEST(Random, SequenceIsTheSameOnEveryPlatform) {
  // xoshiro128** seeded by splitmix64, as published; these values come from an independent
  // implementation of both and may never change (seeded runs replay on them).
  Random r(42);
  const uint32_t expected[] = {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u};
  for (uint32_t e : expected) EXPECT_EQ(r.nextUInt(), e);
  Random zero(0);
  EXPECT_NE(zero.nextUInt(), 0u);
}

struct IntRangeCase {
  int a, b;
};

TEST(Random, IntRangeNeverReturnsTheUpperEnd) {
  const IntRangeCase cases[] = {{0, 1}, {0, 2}, {-3, 3}, {5, 9}, {10, 7}, {-1, -4}, {0, 100}};
  Random r(7);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.range(c.a, c.b);
      if (c.a < c.b) {
        ASSERT_GE(v, c.a);
        ASSERT_LT(v, c.b);
      } else {
        ASSERT_GT(v, c.b);
        ASSERT_LE(v, c.a);
      }
      seen.insert(v);
    }
    // Every allowed value turns up.
    EXPECT_EQ(static_cast<int>(seen.size()), std::abs(c.b - c.a)) << c.a << ".." << c.b;
  }
}

TEST(Random, IntRangeEdges) {
  Random r(99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.range(4, 4), 4);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.range(-8, -7), -8);
  for (int i = 0; i < 1000; ++i) {
    const int v = r.range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_NE(r.range(INT_MAX, INT_MIN), INT_MIN);
}

// A state whose next output is `output`: xoshiro128** gives rotl(s1 * 5, 7) * 9, which inverts.
Random::State stateGiving(uint32_t output) {
  constexpr uint32_t kInverse9 = 954437177u;   // 9 * kInverse9 == 1 mod 2^32
  constexpr uint32_t kInverse5 = 3435973837u;  // 5 * kInverse5 == 1 mod 2^32
  const uint32_t x = output * kInverse9;
  const uint32_t s1 = ((x >> 7) | (x << 25)) * kInverse5;
  return {0x1234567u, s1, 0x89abcdefu, 0x2468ace0u};
}

TEST(Random, FloatRangeReachesBothEnds) {
  // Each end comes up once in 2^24 draws; put the generator right before those draws.
  Random r(1);
  r.setState(stateGiving(0xffffffffu));
  EXPECT_EQ(r.range(-2.5f, 7.25f), 7.25f);
  r.setState(stateGiving(0xffffff00u));
  EXPECT_EQ(r.value(), 1.0f);
  r.setState(stateGiving(0x000000ffu));
  EXPECT_EQ(r.range(-2.5f, 7.25f), -2.5f);
  r.setState(stateGiving(0));
  EXPECT_EQ(r.range(0.1f, 0.7f), 0.1f);
  r.setState(stateGiving(0xffffffffu));
  EXPECT_EQ(r.range(0.1f, 0.7f), 0.7f);
  // One step below the top stays below it.
  r.setState(stateGiving(0xfffffeffu));
  EXPECT_LT(r.value(), 1.0f);
  // The same draws in the integer range never give its upper end.
  r.setState(stateGiving(0xffffffffu));
  EXPECT_EQ(r.range(0, 10), 9);
  // (The lowest outputs are rejected to avoid bias; 1 is the smallest that is kept for 10.)
  r.setState(stateGiving(1));
  EXPECT_EQ(r.range(0, 10), 0);
  r.setState(stateGiving(0xffffffffu));
  EXPECT_EQ(r.range(10, 0), 1);
}

TEST(Random, StateSavesAndResumes) {
  Random r(31);
  r.nextUInt();
  const Random::State saved = r.state();
  const uint32_t a = r.nextUInt();
  const uint32_t b = r.nextUInt();
  r.setState(saved);
  EXPECT_EQ(r.nextUInt(), a);
  EXPECT_EQ(r.nextUInt(), b);
  r.setState({0, 0, 0, 0});
  EXPECT_NE(r.nextUInt() | r.nextUInt(), 0u);
}

TEST(Random, FloatRangeStaysInsideEitherWay) {
  Random r(5);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.range(0.7f, 0.1f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.7f);
    const float w = r.value();
    ASSERT_GE(w, 0.0f);
    ASSERT_LE(w, 1.0f);
  }
  EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(Random, ValueIsSpreadEvenly) {
  Random r(11);
  int buckets[10] = {};
  for (int i = 0; i < 100000; ++i) ++buckets[std::min(9, static_cast<int>(r.value() * 10))];
  for (int count : buckets) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

TEST(Random, ChanceAtTheExtremes) {
  Random r(3);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) {
    ASSERT_TRUE(r.chance(1.0f));
    ASSERT_FALSE(r.chance(0.0f));
    if (r.chance(0.25f)) ++hits;
  }
  EXPECT_GT(hits, 2300);
  EXPECT_LT(hits, 2700);
}

TEST(Random, PointsInAndOnCircleAndSphere) {
  Random r(8);
  bool left = false;
  bool right = false;
  for (int i = 0; i < 5000; ++i) {
    const Vec2 c = r.insideUnitCircle();
    ASSERT_LE(c.sqrMagnitude(), 1.0f);
    left = left || c.x < -0.9f;
    right = right || c.x > 0.9f;
    ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
  }
  EXPECT_TRUE(left && right);
}

TEST(Random, GlobalSourceIsSeedable) {
  seedRandom(77);
  const int a = random().range(0, 1000000);
  const float b = random().value();
  seedRandom(77);
  EXPECT_EQ(random().range(0, 1000000), a);
  EXPECT_EQ(random().value(), b);
}

}  // namespace
}  // namespace engine
