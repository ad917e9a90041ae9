/*
 * Keeps one playable instance of each effect template and moves it to wherever an effect is asked
 * for. On awake the templates are instantiated as children, and the children are then indexed by
 * name; later calls look the name up through Effect and do nothing when it is absent. Because the
 * instances are shared, a new request for a name moves the same object, while SpawnParticle makes
 * an independent copy instead.
 */
#include "game/core/ParticleManager.h"

#include <cmath>

#include "engine/content/AssetLibrary.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace pondaro {

engine::Ref<ParticleManager> ParticleManager::main;

void ParticleManager::awake() {
  if (!main) main = this;
  for (engine::GameObject* effect : engine::AssetLibrary::current().templates("Particles")) {
    engine::GameObject* made = world().instantiate(*effect, engine::Vec3::zero(), 0, &transform());
    // The index below uses object names as keys, so the instance must bear the template's exact
    // name to be found.
    made->setName(effect->name());
  }
  // The scan covers all children, so effects already placed under this object are indexed too.
  // With equal names try_emplace keeps the first.
  for (const engine::Transform* child : transform().children()) {
    const engine::GameObject& go = child->gameObject();
    if (auto* system = go.getComponentInChildren<engine::ParticleSystem>(true)) {
      particles.try_emplace(go.name(), system);
    }
  }
}

engine::ParticleSystem* ParticleManager::Effect(const std::string& pName) const {
  const auto it = particles.find(pName);
  return it == particles.end() ? nullptr : it->second.get();
}

void ParticleManager::PlaceAndPlay(engine::ParticleSystem& effect, engine::Vec3 at) {
  effect.transform().setPosition(at);
  effect.play();
}

void ParticleManager::Play(const std::string& pName) {
  if (engine::ParticleSystem* e = Effect(pName)) PlaceAndPlay(*e, {setPos.x, setPos.y, kPlayDepth});
}

void ParticleManager::ParticleAtPos(const std::string& pName, engine::Vec3 pos) {
  if (engine::ParticleSystem* e = Effect(pName)) PlaceAndPlay(*e, {pos.x, pos.y, kPlayDepth});
}

void ParticleManager::PlayParticle(const std::string& pName, engine::Vec3 pos,
                                   engine::Vec3 newAngle) {
  engine::ParticleSystem* e = Effect(pName);
  if (e == nullptr) return;
  // The angle turns the effect's up direction toward newAngle: (1, 0) gives atan2(-1, 0) = -90
  // degrees, (-1, 0) gives 90. It stays on the shared instance, since the other calls do not set
  // it.
  const bool upright = newAngle.x == 0 && newAngle.y == 0;
  e->transform().setAngle(upright ? 0.0f
                                  : std::atan2(-newAngle.x, newAngle.y) * engine::mathf::Rad2Deg);
  PlaceAndPlay(*e, {pos.x, pos.y, kPlayDepth});
}

void ParticleManager::Emit(const std::string& pName, engine::Vec3 pos, int amount) {
  engine::ParticleSystem* e = Effect(pName);
  if (e == nullptr) return;
  // Emits without calling play, at depth 0 rather than kPlayDepth.
  e->transform().setPosition({pos.x, pos.y, 0});
  e->emit(amount);
}

void ParticleManager::SpawnParticle(const std::string& pName, engine::Vec3 pos,
                                    engine::Transform* newParent) {
  engine::ParticleSystem* e = Effect(pName);
  if (e == nullptr) return;
  engine::GameObject* copy = world().instantiate(e->gameObject(), newParent);
  copy->setName(pName);
  // The position is local to newParent here, unlike the world positions of the other calls. The
  // copy is not added to the index, and newP remembers only the latest one.
  copy->transform().setLocalPosition({pos.x, pos.y, 0});
  if (auto* system = copy->getComponentInChildren<engine::ParticleSystem>(true)) system->play();
  newP = copy;
}

void ParticleManager::Position(engine::Vec3 objPos) { setPos = objPos.xy(); }

ENGINE_REGISTER_COMPONENT(ParticleManager, "ParticleManager") {
  b.op("Play", &ParticleManager::Play);
}

}  // namespace pondaro
