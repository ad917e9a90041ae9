#pragma once

#include <span>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/util/Random.h"

namespace engine {

// Emits and simulates particles on its object: bursts and a rate during each cycle of `duration`,
// or `emit(n)` at once. With local simulation the particles move with the object (a copy placed
// under a parent follows it); with world simulation they stay where they were born. An authored
// `effect` asset, when set, provides the settings.
class ParticleSystem : public Component, public Drawable {
 public:
  AssetRef<ParticleEffect> effect;
  ParticleSettings settings;

  template <class V>
  void fields(V& v) {
    v("effect", effect);
    v("settings", settings);
  }

  ParticleSystem() = default;
  // Copies the authored fields; the copy starts with no particles.
  ParticleSystem(const ParticleSystem& other)
      : Component(other), Drawable(), effect(other.effect), settings(other.settings) {}

  // Starts a cycle from its beginning (bursts at time 0 come with the next step); particles
  // already alive stay.
  void play();
  // Stops emitting; live particles run out unless cleared.
  void stop(bool clear = false);
  void clear();
  // Emits n particles at once, playing or not.
  void emit(int count);

  // From play() until stopped, or until a cycle that does not loop has ended and its last
  // particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }

  // The live particles, in simulation space; writable in place.
  std::span<Particle> particles() { return particles_; }
  std::span<const Particle> particles() const { return particles_; }
  // Replaces the live particles (at most maxParticles are kept).
  void setParticles(std::span<const Particle> particles);

  // Size and colour of a particle now, from its start values and the curves over its life.
  float currentSize(const Particle& p) const;
  Color currentColor(const Particle& p) const;
  // Where a particle is in the world.
  Vec3 worldPosition(const Particle& p) const;

  // Advances the system by dt seconds (update() steps by the frame time).
  void simulate(float dt);

  // One sprite per particle, fitted to its size.
  void collect(RenderQueue& queue) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void applyEffect();
  void emitOne();
  void emitDuring(float from, float to);
  void move(float dt);

  std::vector<Particle> particles_;
  Random random_{1};
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
};

}  // namespace engine
