/*
 * Runs a particle emitter: each frame update() passes the frame time to simulate(), which first
 * moves and expires the live particles and then emits for the stretch of the cycle just covered.
 * emitDuring() turns bursts and rate into counts, and emit() adds that many particles through
 * emitOne(). All of them share particles_, while playing_, emitting_, time_ and rateCarry_ hold
 * the state of the cycle. collect() reads the same particles and submits one sprite request for
 * each.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderQueue.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A long frame emits at most this many cycles of a looping effect.
constexpr int kMaxCyclesPerStep = 4;

// Turns v counter-clockwise about z: {0, 1, 0} by 90 degrees becomes {-1, 0, 0}.
Vec3 rotated(Vec3 v, float degrees) {
  const float r = degrees * mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

}  // namespace

void ParticleSystem::applyEffect() {
  if (const ParticleEffect* e = effect.get()) settings = e->settings();
}

void ParticleSystem::awake() {
  // The effect's settings must be in place before seeding, because the seed is one of them.
  applyEffect();
  // Seeding happens once per component, so a further awake() would continue the random sequence. A
  // copy starts with seeded_ false and seeds itself.
  if (!seeded_) {
    random_.seed(settings.randomSeed != 0 ? static_cast<uint64_t>(settings.randomSeed)
                                          : engine::random().nextUInt());
    seeded_ = true;
  }
}

void ParticleSystem::onEnable() {
  registerDrawable(world());
  if (settings.playOnAwake) play();
}

void ParticleSystem::onDisable() {
  unregisterDrawable(world());
  // Particles are cleared too, so enabling the object again starts empty, and emits by itself only
  // with playOnAwake.
  stop(true);
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
  // simulate() does not look at playing_, so particles left alive here still move and age.
  emitting_ = false;
  playing_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

// The span must not view this system's own particles: vector::assign does not allow a source
// inside itself.
void ParticleSystem::setParticles(std::span<const Particle> particles) {
  const size_t keep =
      std::min(particles.size(), static_cast<size_t>(std::max(0, settings.maxParticles)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(keep));
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  // At the limit the new particle is dropped; no older one makes room for it.
  if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
  const ParticleSettings& s = settings;
  Vec3 position;
  Vec3 direction;
  switch (s.shape) {
    case ParticleShape::Point:
      direction = rotated({0, 1, 0}, random_.range(0.0f, 360.0f));
      break;
    case ParticleShape::Circle: {
      const Vec2 p = random_.insideUnitCircle() * s.radius;
      position = {p.x, p.y, 0};
      // A particle flies outwards from the centre. At the exact centre, as with radius 0, there is
      // no outward direction, so a random one is drawn.
      direction = p.sqrMagnitude() > 0 ? Vec3(p.normalized())
                                       : rotated({0, 1, 0}, random_.range(0.0f, 360.0f));
      break;
    }
    case ParticleShape::Cone:
      position = {random_.range(-s.radius, s.radius), 0, 0};
      direction = rotated({0, 1, 0}, random_.range(-s.angle, s.angle));
      break;
  }
  const float speed = random_.range(s.speed.x, s.speed.y);
  Particle p;
  if (s.simulationSpace == SimulationSpace::World) {
    p.position = transform().transformPoint(position);
    p.velocity = transform().transformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  p.rotation = random_.range(s.rotation.x, s.rotation.y);
  p.angularVelocity = random_.range(s.angularVelocity.x, s.angularVelocity.y);
  p.startSize = random_.range(s.size.x, s.size.y);
  p.startColor = s.startColor;
  // The floor gives every particle some life even when the range holds zero or negative values.
  p.startLifetime = std::max(1e-3f, random_.range(s.lifetime.x, s.lifetime.y));
  p.remainingLifetime = p.startLifetime;
  particles_.push_back(p);
}

// Bursts and rate for the part [from, to) of one cycle.
void ParticleSystem::emitDuring(float from, float to) {
  for (const ParticleBurst& b : settings.bursts) {
    // The end is excluded, so a burst on the border of two steps fires in the later one only.
    if (b.time >= from && b.time < to) emit(b.count);
  }
  // The fraction of a particle is carried to the next step. At 20 per second, a step of 0.125 s
  // makes 2.5: two are emitted and 0.5 stays, and the next such step emits three.
  rateCarry_ += settings.rateOverTime * (to - from);
  const int n = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(n);
  emit(n);
}

void ParticleSystem::move(float dt) {
  std::erase_if(particles_, [dt](Particle& p) {
    p.remainingLifetime -= dt;
    return p.remainingLifetime <= 0;
  });
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
  const float damping = std::max(0.0f, 1.0f - settings.drag * dt);
  const bool local = settings.simulationSpace == SimulationSpace::Local;
  // Local particles feel gravity along the world's down direction too.
  Vec3 gravity{0, -settings.gravity * dt, 0};
  // Local velocities turn with the object, so the world's down is turned back by its angle. At 90
  // degrees {0, -1} becomes {-1, 0}, which the object's rotation maps to down again.
  if (local && settings.gravity != 0) gravity = rotated(gravity, -transform().angle());
  for (Particle& p : particles_) {
    p.velocity = (p.velocity + gravity) * damping;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
}

void ParticleSystem::simulate(float dt) {
  dt = std::max(0.0f, dt);
  // Moving comes before emitting, so particles born in this step are neither aged nor moved by it.
  move(dt);
  const float duration = std::max(1e-3f, settings.duration);
  float left = dt;
  for (int cycle = 0; emitting_ && cycle <= kMaxCyclesPerStep; ++cycle) {
    // Each pass covers the rest of a cycle or of the step. With duration 1, time_ 0.75 and dt 0.5,
    // a looping effect emits for [0.75, 1) and then for [0, 0.25).
    const float to = std::min(duration, time_ + left);
    emitDuring(time_, to);
    left -= to - time_;
    time_ = to;
    if (time_ < duration) break;
    if (!settings.looping) {
      emitting_ = false;
      break;
    }
    time_ = 0;
    if (left <= 0) break;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::currentSize(const Particle& p) const {
  return p.startSize * settings.sizeAt(p.normalizedAge());
}

Color ParticleSystem::currentColor(const Particle& p) const {
  const Color tint = settings.colorAt(p.normalizedAge());
  return {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b,
          p.startColor.a * tint.a};
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
  return settings.simulationSpace == SimulationSpace::World
             ? p.position
             : transform().transformPoint(p.position);
}

void ParticleSystem::collect(RenderQueue& queue) {
  if (particles_.empty()) return;
  const std::shared_ptr<const Sprite> sprite = settings.sprite.shared();
  // Dividing by the longer side makes that side equal the particle's size: a 2 by 1 sprite at size
  // 0.5 is scaled by 0.25.
  const float spriteSpan = sprite ? std::max(sprite->size().x, sprite->size().y) : 1.0f;
  const bool local = settings.simulationSpace == SimulationSpace::Local;
  // World particles keep their own angle, whereas local ones turn with the object.
  const float baseAngle = local ? transform().angle() : 0.0f;
  SpriteDrawRequest r;
  r.sprite = sprite;
  r.sortingLayer = sortingLayerId(settings.sortingLayer);
  r.order = settings.order;
  for (const Particle& p : particles_) {
    const Vec3 at = worldPosition(p);
    const float size = currentSize(p) / (spriteSpan > 0 ? spriteSpan : 1.0f);
    r.position = at.xy();
    r.depth = at.z;
    r.angle = baseAngle + p.rotation;
    r.scale = {size, size};
    r.color = currentColor(p);
    queue.submitSprite(r);
  }
}

ENGINE_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem") {
  b.op("Play", &ParticleSystem::play);
  // The lambda supplies the default argument of stop(), so live particles run out instead of
  // vanishing.
  b.op("Stop", [](Component& c, const CallArg&) { static_cast<ParticleSystem&>(c).stop(); });
  b.op("Clear", &ParticleSystem::clear);
  b.op("Emit", &ParticleSystem::emit);
}

}  // namespace engine
