#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

// Plays through the sound device with SDL_mixer: our own mixer renders every voice (volume, pitch,
// loops, mixer groups) into SDL_mixer's output; SDL_mixer opens the device and decodes Ogg clips.
class SdlAudioOutput : public AudioOutput {
 public:
  // Null (with a log line) when no device can be opened.
  static std::shared_ptr<SdlAudioOutput> open();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  std::string_view name() const override { return "sdl-mixer"; }
  int play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void stop(int voice) override { voices_.stop(voice); }
  void stopAll() override { voices_.stopAll(); }
  bool isPlaying(int voice) override { return voices_.playing(voice); }
  void setVolume(int voice, float volume) override { voices_.setVolume(voice, volume); }
  void setPitch(int voice, float pitch) override { voices_.setPitch(voice, pitch); }
  int voiceCount() override { return voices_.count(); }

  int sampleRate() const { return rate_; }

 private:
  SdlAudioOutput() = default;
  static void mixCallback(void* self, unsigned char* stream, int bytes);
  void decode(const AudioClip& clip);

  VoiceMixer voices_;
  int rate_ = 44100;
  int channels_ = 2;
  bool ownsAudioSubsystem_ = false;
};

}  // namespace engine
