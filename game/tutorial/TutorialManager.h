#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Whether the tutorial is over. This minimal version holds the flag only, until the tutorial
// sequencer lands.
class TutorialManager : public engine::Component {
 public:
  static engine::Ref<TutorialManager> main;
  bool tutorialFinished = false;

  template <class V>
  void fields(V& v) {
    v("tutorialFinished", tutorialFinished);
  }

 protected:
  void awake() override {
    if (!main) main = this;
  }
};

}  // namespace pondaro
