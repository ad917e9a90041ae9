#pragma once

#include "engine/scene/Component.h"

namespace pondaro {

// The farmer's compass toward a target. This minimal version has no behaviour yet; the layout
// tools land later.
class CompassController : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}
};

}  // namespace pondaro
