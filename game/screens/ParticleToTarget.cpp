/*
 * Steers live particles to a target by rewriting their positions every frame. Each update copies
 * the particles into a shared buffer, moves those in the last three quarters of their life, and
 * copies the buffer back. The target point is worked out once per update, in world space, and
 * converted for systems that simulate locally.
 */
#include "game/screens/ParticleToTarget.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioPlayer.h"

namespace pondaro {

std::vector<engine::Particle> ParticleToTarget::particles;
engine::Particle ParticleToTarget::particle;

void ParticleToTarget::start() {
  // An assigned target takes precedence; the route is only looked up when there is none.
  if (!target && !targetRoute.empty()) {
    if (engine::GameObject* found = world().find(targetRoute)) target = found;
  }
  if (!system) system = getComponent<engine::ParticleSystem>();
  // Without a particle system there is nothing to steer, so the component switches itself off.
  if (!system) setEnabled(false);
}

void ParticleToTarget::playAudio() {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(audioName);
}

engine::Vec3 ParticleToTarget::TargetPosition() const {
  const engine::GameObject* t = target.get();
  if (t == nullptr) return {};
  const engine::Vec3 at = t->transform().position();
  // Interface elements are placed in screen pixels.
  if (t->getComponent<engine::RectTransform>() == nullptr) return at;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return at;
  engine::Vec3 world = camera->screenToWorld({at.x, at.y, 0});
  // The converted point is put on the z = 0 plane, whatever depth the camera returned.
  world.z = 0;
  return world;
}

void ParticleToTarget::update() {
  engine::ParticleSystem* ps = system.get();
  if (ps == nullptr) return;
  const std::span<engine::Particle> live = ps->particles();
  // Particles beyond the first kBufferSize are neither read nor written and keep the system's own
  // motion.
  count = static_cast<int>(std::min(live.size(), kBufferSize));
  particles.assign(live.begin(), live.begin() + count);
  const bool hasTarget = static_cast<bool>(target);
  const engine::Vec3 T = TargetPosition();
  const bool local = ps->settings.simulationSpace == engine::SimulationSpace::Local;
  for (int i = 0; i < count; ++i) {
    particle = particles[static_cast<size_t>(i)];
    const float s = particle.startLifetime;
    const float r = particle.remainingLifetime;
    if (hasTarget && r < 0.75f * s) {
      const engine::Vec3 p = ps->worldPosition(particle);
      const float k = s > 0 ? r / s : 0;
      // k shrinks towards 0 as life runs out, which brings the particle onto T. With T.x = 10, p.x
      // = 2 and k = 0.5, the new x is 10 - 8 * 0.5 = 6. The next frame starts from the moved
      // position, so the pull builds up.
      const engine::Vec3 moved = T - (T - p) * k;
      particle.position = local ? ps->transform().inverseTransformPoint(moved) : moved;
    }
    if (r < 0.05f * s) playAudio();
    particles[static_cast<size_t>(i)] = particle;
  }
  std::copy(particles.begin(), particles.begin() + count, live.begin());
}

ENGINE_REGISTER_COMPONENT(ParticleToTarget, "ParticleToTarget") {}

}  // namespace pondaro
