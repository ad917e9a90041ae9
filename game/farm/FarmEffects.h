#pragma once

#include <string>

#include "engine/math/Vec3.h"

namespace pondaro {

// The named sound and particle effect of one step on the farm; names not registered do nothing.
class FarmEffects {
 public:
  static void Sound(const std::string& name);
  static void Particle(const std::string& name, engine::Vec3 at);
};

}  // namespace pondaro
