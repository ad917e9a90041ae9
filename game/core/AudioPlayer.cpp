/*
 * Gives each loaded sound clip its own audio source at wake-up, then plays, pitches and limits the
 * sources by clip name. The map filled in awake is what the later calls look up, so before awake
 * they find nothing. The volume limits are applied once all the sources exist.
 */
#include "game/core/AudioPlayer.h"

#include <algorithm>

#include "engine/content/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Random.h"

namespace pondaro {

engine::Ref<AudioPlayer> AudioPlayer::main;

namespace {

std::vector<std::shared_ptr<engine::AudioClip>> loadFolder(std::string_view folder) {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  const auto entries =
      engine::AssetLibrary::current().store().list(folder, engine::ResourceKind::Sound);
  for (const engine::ResourceEntry& entry : entries) {
    if (auto clip = engine::AudioClip::loadAsset(entry.path)) clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace

void AudioPlayer::awake() {
  main = this;
  sfxS = loadFolder("SFX");
  loops = loadFolder("Loops");
  AddPlayers(sfxS, false);
  AddPlayers(loops, true);
  SetAllVolume();
}

void AudioPlayer::AddPlayers(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                             bool looping) {
  for (const auto& clip : clips) {
    auto* player = gameObject().addComponent<engine::AudioSource>();
    player->clip = engine::AssetRef<engine::AudioClip>(clip, clip->name());
    player->outputGroup = mixer;
    player->loop = looping;
    // The last clip added under a name wins. Loops are added after the effects, so a name present
    // in both folders leads to the looping source.
    players.insert_or_assign(clip->name(), engine::Ref<engine::AudioSource>(player));
  }
}

engine::AudioSource* AudioPlayer::Player(const std::string& sName) const {
  const auto it = players.find(sName);
  return it == players.end() ? nullptr : it->second.get();
}

void AudioPlayer::Play(const std::string& sName) {
  if (engine::AudioSource* p = Player(sName)) p->playOneShot(p->clip.shared());
}

void AudioPlayer::Loop(const std::string& sName) {
  if (engine::AudioSource* p = Player(sName)) p->play();
}

void AudioPlayer::PlayShift(const std::string& sName, float min, float max) {
  engine::AudioSource* p = Player(sName);
  // A source that is still playing keeps its pitch and position, so repeated calls don't restart
  // the sound.
  if (p == nullptr || p->isPlaying()) return;
  p->setPitch(engine::random().range(min, max));
  p->play();
}

void AudioPlayer::PlayerVolume(const std::string& sName, float newVol, float speed) {
  engine::AudioSource* p = Player(sName);
  if (p == nullptr) return;
  // std::clamp needs its lower bound not to exceed the upper one. With minVolume 0.5 and maxVolume
  // 0.2 the upper bound becomes 0.5, and so does the volume.
  p->setVolume(std::clamp(newVol, minVolume, std::max(minVolume, maxVolume)));
  p->setPitch(speed);
}

void AudioPlayer::SetAllVolume() {
  for (auto& [name, ref] : players) {
    if (engine::AudioSource* p = ref.get()) {
      // Limits the present volume instead of resetting it: 0.8 under a maxVolume of 0.3 becomes
      // 0.3, and raising the maximum later doesn't bring 0.8 back.
      p->setVolume(std::clamp(p->volume, minVolume, std::max(minVolume, maxVolume)));
    }
  }
}

ENGINE_REGISTER_COMPONENT(AudioPlayer, "AudioPlayer") {
  b.op("Play", &AudioPlayer::Play);
  b.op("Loop", &AudioPlayer::Loop);
  b.op("SetAllVolume", &AudioPlayer::SetAllVolume);
}

}  // namespace pondaro
