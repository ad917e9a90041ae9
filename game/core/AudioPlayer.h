#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Named sounds: every clip of the resource folders "SFX" and "Loops" gets its own player, so any
// part plays a sound by its clip name. Names that are not registered are ignored.
class AudioPlayer : public engine::Component {
 public:
  static engine::Ref<AudioPlayer> main;

  float maxVolume = 1;
  float minVolume = 0;
  bool debug = false;
  std::vector<std::shared_ptr<engine::AudioClip>> sfxS;
  std::vector<std::shared_ptr<engine::AudioClip>> loops;
  std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>> players;
  std::shared_ptr<engine::AudioClip> currentclip;
  engine::AssetRef<engine::AudioMixerGroup> mixer;

  template <class V>
  void fields(V& v) {
    v("maxVolume", maxVolume);
    v("minVolume", minVolume);
    v("debug", debug);
    v("mixer", mixer);
  }

  AudioPlayer() = default;
  // A copy makes its own players when it is created.
  AudioPlayer(const AudioPlayer& o)
      : engine::Component(o),
        maxVolume(o.maxVolume),
        minVolume(o.minVolume),
        debug(o.debug),
        mixer(o.mixer) {}

  // Once over whatever that player plays.
  void Play(const std::string& sName);
  // (Re)starts the player.
  void Loop(const std::string& sName);
  // Starts the player at a random pitch in [min, max], only when it is silent.
  void PlayShift(const std::string& sName, float min, float max);
  void PlayerVolume(const std::string& sName, float newVol, float speed);
  void SetAllVolume();

  engine::AudioSource* Player(const std::string& sName) const;

 protected:
  void awake() override;

 private:
  void AddPlayers(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, bool looping);
};

}  // namespace pondaro
