#pragma once

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// The line marker of a moved hold: from where the press began to where the pointer is.
class TouchInputDisplay : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> line;

  template <class V>
  void fields(V& v) {
    v("line", line);
  }

  void MoveTarget();
  void Idle();

 protected:
  void start() override;
};

}  // namespace pondaro
