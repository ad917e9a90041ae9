#pragma once

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

namespace engine::samples {

// Fires its authored calls when clicked; with clickEvery > 0 it clicks itself at that rate, so
// that a headless run shows the calls.
class SampleButton : public Component {
 public:
  CallList onClick;
  float clickEvery = 0;

  template <class V>
  void fields(V& v) {
    v("onClick", onClick);
    v("clickEvery", clickEvery);
  }

  void click();

 protected:
  void start() override;
};

}  // namespace engine::samples
