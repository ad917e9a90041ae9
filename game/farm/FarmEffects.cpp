#include "game/farm/FarmEffects.h"

#include "game/core/AudioPlayer.h"
#include "game/core/ParticleManager.h"

namespace pondaro {

void FarmEffects::Sound(const std::string& name) {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(name);
}

void FarmEffects::Particle(const std::string& name, engine::Vec3 at) {
  if (ParticleManager* particles = ParticleManager::main.get()) particles->ParticleAtPos(name, at);
}

}  // namespace pondaro
