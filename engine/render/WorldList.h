#pragma once

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

// Components of one kind that are live in each world, in the order they registered. Components
// register when enabled and leave when disabled, so that systems never search the scene.
template <class T>
class WorldList {
 public:
  static void add(const World& world, T* item) { map()[&world].push_back(item); }
  static void remove(const World& world, T* item) {
    auto it = map().find(&world);
    if (it == map().end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
    if (v.empty()) map().erase(it);
  }
  // From every world: a component that goes with its world gets no disable call, only its
  // destructor, which must still take it off.
  static void removeEverywhere(T* item) {
    for (auto it = map().begin(); it != map().end();) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), item), v.end());
      it = v.empty() ? map().erase(it) : std::next(it);
    }
  }
  static const std::vector<T*>& of(const World& world) {
    static const std::vector<T*> none;
    auto it = map().find(&world);
    return it == map().end() ? none : it->second;
  }

 private:
  static std::unordered_map<const World*, std::vector<T*>>& map() {
    static std::unordered_map<const World*, std::vector<T*>> m;
    return m;
  }
};

}  // namespace engine
