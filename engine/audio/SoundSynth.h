#pragma once

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/SoundDefinition.h"

namespace engine {

// Renders a sound definition to mono samples.
class SoundSynth {
 public:
  static AudioBuffer render(const SoundDefinition& definition);
  // Seconds the definition lasts: its duration or its longest voice.
  static float length(const SoundDefinition& definition);
};

}  // namespace engine
