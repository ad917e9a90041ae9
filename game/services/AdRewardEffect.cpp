#include "game/services/AdRewardEffect.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/runtime/Time.h"
#include "engine/scene/CallList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "game/core/AudioPlayer.h"
#include "game/core/ParticleManager.h"

namespace pondaro {

void AdRewardEffect::start() {
  const engine::Vec2 direction = engine::random().insideUnitCircle();
  drift_ = engine::Vec3(direction.x, direction.y, 0) * speed;
  invokeRepeating("TreatPlots", 0, interval, [this] { TreatPlots(); });
  world().destroy(&gameObject(), lifetime);
}

void AdRewardEffect::update() {
  transform().setPosition(transform().position() + drift_ * engine::Time::deltaTime());
}

int AdRewardEffect::TreatPlots() {
  const engine::Vec3 at = transform().position();
  if (ParticleManager* particles = ParticleManager::main.get(); particles && !particle.empty()) {
    particles->ParticleAtPos(particle, at);
  }
  int fresh = 0;
  for (engine::Shape* shape : engine::PhysicsWorld::of(world()).overlapCircle(at.xy(), radius)) {
    engine::GameObject& plot = shape->gameObject();
    const auto& parts = plot.components();
    if (std::none_of(parts.begin(), parts.end(),
                     [&](const auto& c) { return c->typeName() == plotComponent; })) {
      continue;
    }
    if (std::find(treated_.begin(), treated_.end(), &plot) != treated_.end()) continue;
    treated_.push_back(&plot);
    ++fresh;
    engine::CallList call;
    call.calls.push_back({&plot, plotComponent, plotOperation,
                          passArgument ? engine::CallArg(operationArgument) : engine::CallArg()});
    call.invoke();
  }
  if (fresh > 0 && !sound.empty()) {
    if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(sound);
  }
  return fresh;
}

ENGINE_REGISTER_COMPONENT(AdRewardEffect, "AdRewardEffect") {}

}  // namespace pondaro
