#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Contact pairs by the key of their two shapes, looked up once per touching pair per step: open
// addressing in one flat array. Key 0 is never used (shape ids start at 1).
class PairIndex {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  PairIndex() { slots_.resize(kInitialSlots); }

  uint32_t find(uint64_t key) const;
  // Sets or replaces the value of `key`.
  void set(uint64_t key, uint32_t value);
  // Removes `key` only while it still maps to `value`.
  void erase(uint64_t key, uint32_t value);
  size_t size() const { return count_; }

 private:
  static constexpr size_t kInitialSlots = 1024;
  struct Slot {
    uint64_t key = 0;
    uint32_t value = kNone;
  };
  size_t home(uint64_t key) const;
  void grow();

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace engine
