#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::samples {

// Counts what authored calls ask of it, and logs each change.
class SampleCounter : public Component {
 public:
  int count = 0;
  int step = 1;
  Ref<GameObject> shown;

  template <class V>
  void fields(V& v) {
    v("count", count);
    v("step", step);
    v("shown", shown);
  }

  void increment();
  void add(int amount);
  void say(const std::string& text);
  // Switches the given object, or `shown` when none is given, on or off.
  void toggle(GameObject* object);
};

}  // namespace engine::samples
