#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// An item lying on the ground. This minimal version keeps the idle-drop list and brings an idle
// drop back to a place, until the drops land.
class DropItemControl : public engine::Component {
 public:
  // Drops that were used up and wait to be reused.
  static std::vector<engine::Ref<DropItemControl>> offDrops;

  template <class V>
  void fields(V&) {}

  // Switches an idle drop back on at (x, y, 0) with no parent; returns its object.
  engine::GameObject* ReUse(float x, float y);
};

}  // namespace pondaro
