/*
 * Drives one restartable voice for the player's own clip and a list of one-shot voices, on the
 * current AudioOutput. The fields are public and may be written directly, so applyLive compares
 * them on each update with the values last applied and passes on differences. Ended one-shots are
 * dropped lazily, when another starts or isPlaying has to look at them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// The group travels beside the gain; its volume is not multiplied in here. A muted player still
// starts its voice, at gain 0, so unmuting can bring it back midway.
VoiceSettings AudioSource::settingsFor(float scale, bool looping) const {
  return {gain(scale), pitch, looping, outputGroup.shared()};
}

void AudioSource::play() {
  AudioOutput& out = AudioOutput::current();
  // Id 0 stands for no voice, as outputs do not hand it out. One-shots are left running.
  if (voice_ != 0) out.stop(voice_);
  voice_ = out.play(clip.shared(), settingsFor(1, loop));
  appliedVolume_ = volume;
  appliedPitch_ = pitch;
  appliedMute_ = mute;
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
  if (!c) return;
  forgetEnded();
  oneShots_.push_back(
      {AudioOutput::current().play(c, settingsFor(volumeScale, false)), volumeScale});
}

void AudioSource::stop() {
  AudioOutput& out = AudioOutput::current();
  if (voice_ != 0) out.stop(voice_);
  voice_ = 0;
  for (const OneShot& s : oneShots_) out.stop(s.voice);
  oneShots_.clear();
}

void AudioSource::forgetEnded() const {
  AudioOutput& out = AudioOutput::current();
  std::erase_if(oneShots_, [&](const OneShot& s) { return !out.isPlaying(s.voice); });
}

bool AudioSource::isPlaying() const {
  if (voice_ != 0 && AudioOutput::current().isPlaying(voice_)) return true;
  forgetEnded();
  return !oneShots_.empty();
}

void AudioSource::applyLive() {
  AudioOutput& out = AudioOutput::current();
  if (volume != appliedVolume_ || mute != appliedMute_) {
    if (voice_ != 0) out.setVolume(voice_, gain(1));
    // The stored scale is needed to rebuild each gain: volume 0.5 with scale 0.4 gives 0.2.
    for (const OneShot& s : oneShots_) out.setVolume(s.voice, gain(s.scale));
  }
  if (pitch != appliedPitch_) {
    if (voice_ != 0) out.setPitch(voice_, pitch);
    for (const OneShot& s : oneShots_) out.setPitch(s.voice, pitch);
  }
  appliedVolume_ = volume;
  appliedPitch_ = pitch;
  appliedMute_ = mute;
}

void AudioSource::setVolume(float v) {
  volume = std::max(0.0f, v);
  applyLive();
}

void AudioSource::setPitch(float p) {
  pitch = std::max(0.0f, p);
  applyLive();
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

// Authored or scripted field changes reach the playing voices.
void AudioSource::update() { applyLive(); }

ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource") {
  b.op("Play", &AudioSource::play);
  b.op("Stop", &AudioSource::stop);
}

}  // namespace engine
