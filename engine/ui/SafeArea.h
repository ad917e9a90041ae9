#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

// Fits its element (a direct child of the canvas) to the screen's safe area, so that nothing
// important sits under a notch or a bar.
class SafeArea : public Component {
 public:
  template <class V>
  void fields(V&) {}

  void apply(RectTransform& rect) const;
};

}  // namespace engine
