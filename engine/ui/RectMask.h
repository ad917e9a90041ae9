#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the drawing of everything below its object to its rectangle (axis-aligned on screen),
// and lets the pointer reach those elements only inside it. Scroll views put one on their viewport.
class RectMask : public Component {
 public:
  template <class V>
  void fields(V&) {}
};

}  // namespace engine
