#pragma once

#include <string>
#include <vector>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Bends a particle system's particles toward a target (coins flying into the coin label) and
// plays a sound as each arrives. A target inside the interface is met where it shows on screen.
class ParticleToTarget : public engine::Component {
 public:
  static constexpr size_t kBufferSize = 1000;

  std::string targetRoute;
  // The object whose position is the target.
  engine::Ref<engine::GameObject> target;
  std::string audioName;
  engine::Ref<engine::ParticleSystem> system;
  // Shared by every instance; each uses it only within its own frame step.
  static std::vector<engine::Particle> particles;
  static engine::Particle particle;
  int count = 0;

  template <class V>
  void fields(V& v) {
    v("targetRoute", targetRoute);
    v("target", target);
    v("audioName", audioName);
    v("system", system);
  }

  void playAudio();
  // Where the target is in the world now.
  engine::Vec3 TargetPosition() const;

 protected:
  void start() override;
  void update() override;
};

}  // namespace pondaro
