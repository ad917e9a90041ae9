/*
 * Drifts in one random direction, picked in start, while a repeating call to TreatPlots looks for
 * plots in reach. treated_ carries over from round to round, so a treated plot is not treated
 * again, while one that was not in the right state is tried again in later rounds.
 */
#include "game/services/AdRewardEffect.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "game/core/ParticleManager.h"
#include "game/farm/CropControl.h"

namespace pondaro {

void AdRewardEffect::start() {
  const engine::Vec2 direction = engine::random().insideUnitCircle();
  // The direction's length lies between 0 and 1, so speed is the upper limit: (0.3, 0.4) has
  // length 0.5 and drifts at 0.6 when speed is 1.2.
  drift_ = engine::Vec3(direction.x, direction.y, 0) * speed;
  invokeRepeating("TreatPlots", 0, interval, [this] { TreatPlots(); });
  world().destroy(&gameObject(), lifetime);
}

void AdRewardEffect::update() {
  transform().setPosition(transform().position() + drift_ * engine::Time::deltaTime());
}

bool AdRewardEffect::Treat(CropControl& plot) const {
  using states = CropControl::states;
  // The same plots the watering can and the droppings act on.
  switch (treatment) {
    case Treatment::Water:
      if (plot.state != states::crop) return false;
      plot.WaterCrop();
      return true;
    case Treatment::Fertilize:
      if (plot.state != states::damp) return false;
      plot.Fertilize(1);
      return true;
  }
  return false;
}

int AdRewardEffect::TreatPlots() {
  const engine::Vec3 at = transform().position();
  if (ParticleManager* particles = ParticleManager::main.get(); particles && !particle.empty()) {
    particles->ParticleAtPos(particle, at);
  }
  int treated = 0;
  for (engine::Shape* shape : engine::PhysicsWorld::of(world()).overlapCircle(at.xy(), radius)) {
    CropControl* plot = shape->gameObject().getComponent<CropControl>();
    // Treat comes last because it acts on the plot when it returns true; testing treated_ first
    // also keeps a plot with several shapes in reach from being treated twice.
    if (plot == nullptr || std::find(treated_.begin(), treated_.end(), plot) != treated_.end() ||
        !Treat(*plot)) {
      continue;
    }
    treated_.push_back(plot);
    ++treated;
  }
  return treated;
}

ENGINE_REGISTER_COMPONENT(AdRewardEffect, "AdRewardEffect") {}

}  // namespace pondaro
