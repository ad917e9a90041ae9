// The flat pair index against a plain map, through growth, collisions and removals.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/physics/PairIndex.h"

namespace physics_test {
namespace {

using engine::PairIndex;

TEST(PairIndexTest, AgreesWithAMapOverManyChanges) {
  PairIndex index;
  std::map<uint64_t, uint32_t> oracle;
  std::mt19937_64 rng(7);
  // Few distinct ids, so that keys recur, collide and are removed while others sit in their run.
  auto key = [&] { return (static_cast<uint64_t>(1 + rng() % 60) << 32) | (1 + rng() % 60); };
  for (int i = 0; i < 40000; ++i) {
    const uint64_t k = key();
    const uint32_t v = static_cast<uint32_t>(rng() % 1000);
    switch (rng() % 3) {
      case 0:
        index.set(k, v);
        oracle[k] = v;
        break;
      case 1: {
        // Removal only while the key still maps to the value given.
        auto it = oracle.find(k);
        const uint32_t current = it == oracle.end() ? v : it->second;
        const uint32_t asked = rng() % 2 == 0 ? current : current + 1;
        index.erase(k, asked);
        if (it != oracle.end() && asked == current) oracle.erase(it);
        break;
      }
      default: {
        auto it = oracle.find(k);
        ASSERT_EQ(index.find(k), it == oracle.end() ? PairIndex::kNone : it->second) << i;
      }
    }
    ASSERT_EQ(index.size(), oracle.size());
  }
  for (const auto& [k, v] : oracle) EXPECT_EQ(index.find(k), v);
}

}  // namespace
}  // namespace physics_test
