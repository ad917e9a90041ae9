#pragma once

#include <string>

#include "engine/math/Vec3.h"

namespace pondaro {

// The named sound and particle effect of one step on the farm; names not registered do nothing.
class FarmEffects {
 public:
  static void Sound(const std::string& name);
  static void Particle(const std::string& name, engine::Vec3 at);
  // `amount` particles of the effect at `at`; none for 0 or less.
  static void Burst(const std::string& name, engine::Vec3 at, int amount);
  // The effect where it stands.
  static void PlayInPlace(const std::string& name);
};

}  // namespace pondaro
