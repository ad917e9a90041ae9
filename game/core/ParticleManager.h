#pragma once

#include <map>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace pondaro {

// Named particle effects: one instance of every template of the resource folder "Particles",
// moved to wherever an effect is asked for, so frequent effects cost no new objects. Names that
// are not registered are ignored.
class ParticleManager : public engine::Component {
 public:
  // The first one created.
  static engine::Ref<ParticleManager> main;

  int sort = 0;
  std::map<std::string, engine::Ref<engine::ParticleSystem>, std::less<>> particles;
  engine::Vec2 setPos;
  // The copy made by the last SpawnParticle.
  engine::Ref<engine::GameObject> newP;

  template <class V>
  void fields(V& v) {
    v("sort", sort);
  }

  ParticleManager() = default;
  // A copy registers its own effects when it is created.
  ParticleManager(const ParticleManager& o) : engine::Component(o), sort(o.sort) {}

  void Play(const std::string& pName);
  void ParticleAtPos(const std::string& pName, engine::Vec3 pos);
  // Up direction along (newAngle.x, newAngle.y); a zero vector keeps the effect upright.
  void PlayParticle(const std::string& pName, engine::Vec3 pos, engine::Vec3 newAngle);
  void Emit(const std::string& pName, engine::Vec3 pos, int amount);
  // A separate copy under `newParent` that stays with it.
  void SpawnParticle(const std::string& pName, engine::Vec3 pos, engine::Transform* newParent);
  void Position(engine::Vec3 objPos);

  engine::ParticleSystem* Effect(const std::string& pName) const;

  // Front of the farm objects for played effects; emitted ones stay on their plane.
  static constexpr float kPlayDepth = 1;

 protected:
  void awake() override;

 private:
  void PlaceAndPlay(engine::ParticleSystem& effect, engine::Vec3 at);
};

}  // namespace pondaro
