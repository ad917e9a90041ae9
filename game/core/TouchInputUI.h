#pragma once

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// An on-screen touch pad whose operations re-raise input events for interface-driven controls.
class TouchInputUI : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> line;

  template <class V>
  void fields(V& v) {
    v("line", line);
  }

  void Idle();
  void Tap();
  void HoldDown();
};

}  // namespace pondaro
