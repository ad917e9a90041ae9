#pragma once

#include "engine/scene/Component.h"

namespace pondaro {

// An egg waiting to hatch. This minimal version holds the time left, until the eggs land.
class SpawnEgg : public engine::Component {
 public:
  float time = 0;

  template <class V>
  void fields(V& v) {
    v("time", time);
  }
};

}  // namespace pondaro
