#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace pondaro {

// An egg waiting to hatch. This minimal version holds the time left, until the eggs land.
class SpawnEgg : public engine::Component {
 public:
  float time = 0;
  engine::Event<> OnSelected;

  template <class V>
  void fields(V& v) {
    v("time", time);
  }
};

}  // namespace pondaro
