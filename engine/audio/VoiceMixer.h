#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceSettings.h"

namespace engine {

// The voices that play now and their mixing, shared by the audio backends. Thread-safe: the main
// thread starts and changes voices while a device thread renders them.
class VoiceMixer {
 public:
  // Returns the voice's id (never 0).
  int start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
  void stop(int voice);
  void stopAll();
  bool playing(int voice) const;
  void setVolume(int voice, float volume);
  void setPitch(int voice, float pitch);
  int count() const;
  // Seconds into the voice's clip; negative when it is not playing.
  double position(int voice) const;

  // Moves every voice on by real seconds without producing sound.
  void advance(double seconds);
  // Mixes `frames` frames of interleaved output at the given rate and channel count (1 or 2),
  // moving the voices on. Voices whose clip has no samples yet only move on.
  void render(float* out, int frames, int channels, int sampleRate);

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioBuffer> buffer;
    VoiceSettings settings;
    double position = 0;  // seconds into the clip
    double length = 0;
    bool done = false;
  };
  Voice* find(int id);
  const Voice* find(int id) const;
  static void move(Voice& v, double seconds);
  static void mixVoice(Voice& v, float* out, int frames, int channels, int sampleRate);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int nextId_ = 1;
};

}  // namespace engine
