#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples from -1 to 1.
struct AudioBuffer {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;

  size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  float length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
  // Channel c (0 for mono) of frame i.
  float at(size_t frame, int channel = 0) const {
    return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
  }
};

}  // namespace engine
