#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

struct SortGroupKey;

// Makes every renderer below its object sort as one unit at the group's layer and order, so that a
// character's parts never interleave with another character's.
class SortingGroup : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("sortingLayer", sortingLayerName);
    v("order", order);
  }

  std::string sortingLayerName = "Default";
  int order = 0;

  SortingGroup() = default;
  // A copy is a group of its own.
  SortingGroup(const SortingGroup& o)
      : Component(o), sortingLayerName(o.sortingLayerName), order(o.order) {}

  // The key of the outermost active group above (or on) the object; id 0 when there is none.
  static SortGroupKey keyFor(const GameObject& object);
  uint32_t id() const { return id_; }

 public:
  ~SortingGroup() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  uint32_t id_ = nextId();
  static uint32_t nextId();
};

}  // namespace engine
