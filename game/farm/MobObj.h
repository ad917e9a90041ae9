#pragma once

#include "engine/scene/Component.h"

namespace pondaro {

// A duck. This minimal version holds its food and love values, until the ducks land.
class MobObj : public engine::Component {
 public:
  float growthNow = 0;
  float maxGrowth = 0;
  float lifeNow = 0;
  float maxLife = 0;

  template <class V>
  void fields(V& v) {
    v("growthNow", growthNow);
    v("maxGrowth", maxGrowth);
    v("lifeNow", lifeNow);
    v("maxLife", maxLife);
  }
};

}  // namespace pondaro
