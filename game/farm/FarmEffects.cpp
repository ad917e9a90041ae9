/*
 * Forwards named effects to the audio player and particle manager, skipping the request when that
 * manager is absent, so callers need no checks.
 */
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

void FarmEffects::Burst(const std::string& name, engine::Vec3 at, int amount) {
  // ExchangeObj passes its payout as the amount, and that can be 0.
  if (amount <= 0) return;
  if (ParticleManager* particles = ParticleManager::main.get()) particles->Emit(name, at, amount);
}

void FarmEffects::PlayInPlace(const std::string& name) {
  if (ParticleManager* particles = ParticleManager::main.get()) particles->Play(name);
}

}  // namespace pondaro
