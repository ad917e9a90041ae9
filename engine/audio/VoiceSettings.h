#pragma once

#include <memory>

namespace engine {

class AudioMixerGroup;

// How one voice plays its clip.
struct VoiceSettings {
  float volume = 1;
  float pitch = 1;  // playback speed: 2 is an octave up and half as long
  bool loop = false;
  std::shared_ptr<const AudioMixerGroup> group;
};

}  // namespace engine
