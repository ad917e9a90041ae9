#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Every layer, as a mask for queries.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Which object layers collide with and sense each other. Layers are 0 to 31; any other value
// counts as layer 0. At first every pair of layers interacts.
class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() { rows_.fill(kAllLayers); }

  static int normalized(int layer) { return layer >= 0 && layer < kLayers ? layer : 0; }
  static uint32_t bit(int layer) { return 1u << normalized(layer); }

  bool interact(int a, int b) const { return (rows_[normalized(a)] & bit(b)) != 0; }
  void set(int a, int b, bool interact) {
    const int x = normalized(a), y = normalized(b);
    if (interact) {
      rows_[x] |= bit(y);
      rows_[y] |= bit(x);
    } else {
      rows_[x] &= ~bit(y);
      rows_[y] &= ~bit(x);
    }
  }

 private:
  std::array<uint32_t, kLayers> rows_{};
};

}  // namespace engine
