#pragma once

#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/json/Json.h"

namespace engine {

class AssetReader;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack to full level, decay to the sustain level, and a release that fades the voice's last
// `release` seconds to silence. Times in seconds, levels from 0 to 1.
struct SoundEnvelope {
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.02f;
  template <class V>
  void fields(V& v) {
    v("attack", attack);
    v("decay", decay);
    v("sustain", sustain);
    v("release", release);
  }
  // Gain at time t of a voice lasting `duration`.
  float gain(float t, float duration) const;
};

// One tone: a waveform whose pitch sweeps from `frequency` to `frequencyEnd` (exponentially, so
// the sweep sounds even), with noise mixed in and an envelope.
struct SoundVoice {
  Waveform wave = Waveform::Sine;
  float frequency = 440;   // Hz at the start
  float frequencyEnd = 0;  // Hz at the end; 0: no sweep
  float start = 0;         // seconds into the clip
  float duration = 0;      // seconds; 0: to the clip's end
  float volume = 1;
  float noise = 0;         // 0: pure wave, 1: pure noise
  float duty = 0.5f;       // square wave's high share
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // fraction of the frequency
  SoundEnvelope envelope;
  template <class V>
  void fields(V& v) {
    v("wave", wave);
    v("frequency", frequency);
    v("frequencyEnd", frequencyEnd);
    v("start", start);
    v("duration", duration);
    v("volume", volume);
    v("noise", noise);
    v("duty", duty);
    v("vibratoRate", vibratoRate);
    v("vibratoDepth", vibratoDepth);
    v("envelope", envelope);
  }
};

// A sound made from voices, so that no recorded file is needed:
//   {"duration": 0.2, "volume": 0.8, "voices": [{"wave": "Square", "frequency": 880,
//    "frequencyEnd": 440, "envelope": {"attack": 0.005, "release": 0.1}}]}
// Without "voices" the whole definition is read as a single voice.
struct SoundDefinition {
  int sampleRate = 44100;
  float duration = 0.25f;  // seconds; voices that run longer lengthen the clip
  float volume = 1;
  int seed = 1;  // noise is the same on every run
  std::vector<SoundVoice> voices;
  template <class V>
  void fields(V& v) {
    v("sampleRate", sampleRate);
    v("duration", duration);
    v("volume", volume);
    v("seed", seed);
    v("voices", voices);
  }

  // Reads what it can; faults go to the reader.
  static SoundDefinition fromJson(const Json& json, AssetReader& reader);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Waveform, "Sine", "Square", "Triangle", "Saw", "Noise");
