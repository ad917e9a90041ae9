#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace pondaro {

// The pointing hand that shows the player where to act. This minimal version logs where it is
// told to point, until the layout tools land.
class HintHandController : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

  void SetTarget(engine::Transform* target, int value);
};

}  // namespace pondaro
