#pragma once

#include "engine/scene/Component.h"

namespace pondaro {

// The pile of items the farmer carries. This minimal version logs the drop of everything it
// carries, until the piles land.
class ObjectPileUp : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

  void UnpileAll();
};

}  // namespace pondaro
