#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleShape { Point, Circle, Cone };
enum class SimulationSpace { Local, World };

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
  template <class V>
  void fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

struct ColorKey {
  float time = 0;  // 0..1 over a particle's life
  Color color;
  template <class V>
  void fields(V& v) {
    v("time", time);
    v("color", color);
  }
};

struct FloatKey {
  float time = 0;  // 0..1 over a particle's life
  float value = 1;
  template <class V>
  void fields(V& v) {
    v("time", time);
    v("value", value);
  }
};

// How an effect emits and how its particles live. Ranges are (min, max) drawn per particle.
struct ParticleSettings {
  float duration = 1;  // one emission cycle, seconds
  bool looping = false;
  bool playOnAwake = true;
  int maxParticles = 200;
  Vec2 lifetime{1, 1};
  Vec2 speed{1, 2};
  Vec2 size{0.2f, 0.2f};
  Vec2 rotation{0, 0};         // degrees
  Vec2 angularVelocity{0, 0};  // degrees per second
  Color startColor;
  std::vector<ColorKey> colorOverLife;  // multiplies startColor; none: white
  std::vector<FloatKey> sizeOverLife;   // multiplies startSize; none: 1
  float gravity = 0;                    // world units per second squared, downwards
  float drag = 0;                       // fraction of speed lost per second
  float rateOverTime = 0;               // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0;
  float angle = 25;  // half the cone's opening, degrees about its up direction
  SimulationSpace simulationSpace = SimulationSpace::Local;
  AssetRef<Sprite> sprite;  // none draws a plain square
  std::string sortingLayer = "Default";
  int order = 0;
  int randomSeed = 0;  // 0: drawn from the process's random source

  template <class V>
  void fields(V& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("maxParticles", maxParticles);
    v("lifetime", lifetime);
    v("speed", speed);
    v("size", size);
    v("rotation", rotation);
    v("angularVelocity", angularVelocity);
    v("startColor", startColor);
    v("colorOverLife", colorOverLife);
    v("sizeOverLife", sizeOverLife);
    v("gravity", gravity);
    v("drag", drag);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("radius", radius);
    v("angle", angle);
    v("simulationSpace", simulationSpace);
    v("sprite", sprite);
    v("sortingLayer", sortingLayer);
    v("order", order);
    v("randomSeed", randomSeed);
  }

  Color colorAt(float normalizedAge) const;
  float sizeAt(float normalizedAge) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, "Point", "Circle", "Cone");
ENGINE_ENUM_NAMES(engine::SimulationSpace, "Local", "World");
