/*
 * A linear-probing hash table whose size stays a power of two, so a mask wraps the index. At most
 * half the slots are filled, which guarantees the empty slot that ends an unsuccessful search.
 */
#include "engine/physics/PairIndex.h"

namespace engine {

size_t PairIndex::home(uint64_t key) const {
  // Fibonacci hashing spreads the two packed ids over the table.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

uint32_t PairIndex::find(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = home(key);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.key == key) return s.value;
    if (s.key == 0) return kNone;
  }
}

void PairIndex::set(uint64_t key, uint32_t value) {
  // With 1024 slots, the 513th key doubles the table first, since 513 * 2 exceeds 1024.
  if ((count_ + 1) * 2 > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  for (size_t i = home(key);; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.key == key) {
      s.value = value;
      return;
    }
    if (s.key == 0) {
      s = {key, value};
      ++count_;
      return;
    }
  }
}

void PairIndex::erase(uint64_t key, uint32_t value) {
  const size_t mask = slots_.size() - 1;
  size_t i = home(key);
  while (slots_[i].key != key) {
    if (slots_[i].key == 0) return;
    i = (i + 1) & mask;
  }
  if (slots_[i].value != value) return;
  // Backward shift: later entries of the run move up so that lookups need no tombstones.
  for (size_t j = (i + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
    const size_t h = home(slots_[j].key);
    // True when the entry's home lies cyclically after the hole i, up to j. With the hole at 5 and
    // an entry at 7 whose home is 6, moving it to 5 would hide it from find().
    const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
    if (between) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = Slot{};
  --count_;
}

void PairIndex::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.size() * 2);
  count_ = 0;
  for (const Slot& s : old) {
    if (s.key != 0) set(s.key, s.value);
  }
}

}  // namespace engine
