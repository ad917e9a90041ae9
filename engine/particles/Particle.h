#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// One live particle, in the system's simulation space (its object's local space, or the world).
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float rotation = 0;         // degrees
  float angularVelocity = 0;  // degrees per second
  float startSize = 1;
  Color startColor;
  float startLifetime = 1;
  float remainingLifetime = 1;

  float age() const { return startLifetime - remainingLifetime; }
  // 0 when born, 1 when it dies.
  float normalizedAge() const { return startLifetime > 0 ? age() / startLifetime : 1.0f; }
};

}  // namespace engine
