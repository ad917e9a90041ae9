/*
 * Passes named effects and sounds on to the particle and audio managers, and does nothing when the
 * manager concerned is absent.
 */
#include "game/farm/EffectPlayer.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AudioPlayer.h"
#include "game/core/ParticleManager.h"

namespace pondaro {

void EffectPlayer::VFXPlay(const std::string& vfx) {
  const engine::GameObject* at = target.get();
  // The position is read at each call, so a target that has moved gets the effect at its new
  // place.
  const engine::Vec3 where = at ? at->transform().position() : transform().position();
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->PlayParticle(vfx, where, engine::Vec3());
  }
}

void EffectPlayer::SFXPlay(const std::string& SfxPlay) {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(SfxPlay);
}

ENGINE_REGISTER_COMPONENT(EffectPlayer, "EffectPlayer") {
  b.op("VFXPlay", &EffectPlayer::VFXPlay);
  b.op("SFXPlay", &EffectPlayer::SFXPlay);
}

}  // namespace pondaro
