#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/VoiceSettings.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

// A sound player on an object: its clip played once or looping, plus one-shots over it, all at
// the player's volume and pitch and routed to its mixer group. Volume and pitch changes reach
// sounds that are playing. Disabling the player stops it.
class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  AssetRef<AudioMixerGroup> outputGroup;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  template <class V>
  void fields(V& v) {
    v("clip", clip);
    v("outputGroup", outputGroup);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
  }

  AudioSource() = default;
  // Copies the authored fields; the copy plays nothing yet.
  AudioSource(const AudioSource& o)
      : Component(o),
        clip(o.clip),
        outputGroup(o.outputGroup),
        volume(o.volume),
        pitch(o.pitch),
        loop(o.loop),
        playOnAwake(o.playOnAwake),
        mute(o.mute) {}

  // (Re)starts the player's own clip.
  void play();
  // Plays a clip once over whatever plays, at volume × scale.
  void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
  void stop();
  // The own clip or any one-shot is still sounding.
  bool isPlaying() const;

  void setVolume(float v);
  void setPitch(float p);
  void setClip(AssetRef<AudioClip> c) { clip = std::move(c); }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  struct OneShot {
    int voice = 0;
    float scale = 1;
  };
  VoiceSettings settingsFor(float scale, bool looping) const;
  float gain(float scale) const { return mute ? 0.0f : volume * scale; }
  void applyLive();
  void forgetEnded() const;

  int voice_ = 0;
  mutable std::vector<OneShot> oneShots_;
  float appliedVolume_ = 1;
  float appliedPitch_ = 1;
  bool appliedMute_ = false;
};

}  // namespace engine
