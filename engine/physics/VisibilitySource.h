#pragma once

#include "engine/physics/Bounds.h"

namespace engine {

// Something drawn whose world-space extent decides whether the camera sees it.
class VisibilitySource {
 public:
  virtual ~VisibilitySource() = default;
  virtual Bounds visibleBounds() const = 0;
};

}  // namespace engine
