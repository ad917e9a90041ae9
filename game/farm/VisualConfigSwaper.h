#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/farm/MultiVisualConfig.h"

namespace pondaro {

// A showcase character that cycles through its looks every `time` seconds.
class VisualConfigSwaper : public engine::Component {
 public:
  engine::Ref<MultiVisualConfig> vis;
  float time = 1;

  template <class V>
  void fields(V& v) {
    v("time", time);
  }

  void Swap();

 protected:
  void start() override;
};

}  // namespace pondaro
