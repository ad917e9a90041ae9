#pragma once

#include "engine/scene/WorldSystem.h"

namespace engine {

// Samples the input queue at the start of every world frame.
class InputSystem : public WorldSystem {
 public:
  void beginFrame() override;
};

}  // namespace engine
