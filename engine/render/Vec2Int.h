#pragma once

#include <functional>

namespace engine {

// A cell of a grid or a tile map.
struct Vec2Int {
  int x = 0, y = 0;
  friend constexpr bool operator==(Vec2Int a, Vec2Int b) = default;
  friend constexpr Vec2Int operator+(Vec2Int a, Vec2Int b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2Int operator-(Vec2Int a, Vec2Int b) { return {a.x - b.x, a.y - b.y}; }
};

struct Vec2IntHash {
  size_t operator()(Vec2Int v) const {
    return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
  }
};

}  // namespace engine
