#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceSettings.h"

namespace engine {

// Where sound goes: a device (SdlAudioOutput) or, headless and in tests, a recording of what was
// played (RecordingAudioOutput, the default).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::string_view name() const = 0;

  // Starts a voice; returns its id (never 0). A null or empty clip gives a voice that has ended.
  virtual int play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  virtual void stop(int voice) = 0;
  virtual void stopAll() = 0;
  virtual bool isPlaying(int voice) = 0;
  virtual void setVolume(int voice, float volume) = 0;
  virtual void setPitch(int voice, float pitch) = 0;
  virtual int voiceCount() = 0;

  // The output in use; a recording one until another is set.
  static AudioOutput& current();
  static void setCurrent(std::shared_ptr<AudioOutput> output);
  // Uses the sound device when one can be opened (not when headless); else keeps recording.
  // Returns whether the device is used.
  static bool useDevice(bool headless);
};

}  // namespace engine
