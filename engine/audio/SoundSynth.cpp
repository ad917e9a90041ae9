/*
 * Synthesises a sound definition into one mono buffer. render sizes the buffer with length, adds
 * the voices into it one after another through renderVoice, then clips the sum. length and
 * renderVoice both use voiceEnd, so they agree on where a voice stops. The voices share one seeded
 * Random, so their order affects the noise each one gets.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

constexpr int kMaxSampleRate = 96000;
constexpr float kMaxLength = 30;  // seconds; a definition asking for more is cut

// A voice without a duration ends at the definition's duration, even if other voices lengthen the
// clip. If it starts later than that, its end equals its start and it is silent.
float voiceEnd(const SoundVoice& v, float clipDuration) {
  const float start = std::max(0.0f, v.start);
  return v.duration > 0 ? start + v.duration : std::max(start, clipDuration);
}

float waveAt(Waveform wave, double phase, float duty, Random& random) {
  const float p = static_cast<float>(phase - std::floor(phase));
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2 * mathf::PI * p);
    case Waveform::Square:
      return p < duty ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    case Waveform::Saw:
      return 2 * p - 1;
    case Waveform::Noise:
      return random.range(-1.0f, 1.0f);
  }
  return 0;
}

void renderVoice(const SoundVoice& v, float clipDuration, float gain, Random& random,
                 AudioBuffer& out) {
  const float rate = static_cast<float>(out.sampleRate);
  const float start = std::max(0.0f, v.start);
  const float duration = voiceEnd(v, clipDuration) - start;
  if (duration <= 0) return;
  const size_t first = static_cast<size_t>(start * rate);
  // Keeps writes inside a clip cut at kMaxLength: at 44100 Hz, a voice starting at 29 s and
  // lasting 2 s gets 44100 samples, not 88200.
  const size_t count = std::min(out.samples.size() - std::min(first, out.samples.size()),
                                static_cast<size_t>(duration * rate));
  // At least 1 Hz, so that f1 / f0 is defined, and at most half the sample rate, above which tones
  // alias.
  const float f0 = std::clamp(v.frequency, 1.0f, rate / 2);
  const float f1 = v.frequencyEnd > 0 ? std::clamp(v.frequencyEnd, 1.0f, rate / 2) : f0;
  const float noise = std::clamp(v.noise, 0.0f, 1.0f);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    // Equal times give equal ratios: a sweep from 880 to 440 Hz passes about 622 Hz halfway.
    float f = f0 * std::pow(f1 / f0, t / duration);
    if (v.vibratoRate > 0) f *= 1 + v.vibratoDepth * std::sin(2 * mathf::PI * v.vibratoRate * t);
    // Summing the phase step by step keeps the wave continuous while the frequency changes.
    phase += static_cast<double>(f) / rate;
    float s = waveAt(v.wave, phase, v.duty, random);
    if (noise > 0) s = s * (1 - noise) + random.range(-1.0f, 1.0f) * noise;
    out.samples[first + i] += s * v.volume * gain * v.envelope.gain(t, duration);
  }
}

}  // namespace

float SoundEnvelope::gain(float t, float duration) const {
  float level = sustain;
  if (attack > 0 && t < attack) {
    level = t / attack;
  } else if (decay > 0 && t < attack + decay) {
    // With attack 0.1, decay 0.1 and sustain 0.5, t = 0.15 gives 0.75.
    level = 1 - (1 - sustain) * (t - attack) / decay;
  }
  // Multiplied in rather than chosen as a stage, so a short voice still fades out during its
  // attack or decay.
  if (release > 0) level *= std::clamp((duration - t) / release, 0.0f, 1.0f);
  return std::clamp(level, 0.0f, 1.0f);
}

float SoundSynth::length(const SoundDefinition& d) {
  float length = std::max(0.0f, d.duration);
  for (const SoundVoice& v : d.voices) length = std::max(length, voiceEnd(v, d.duration));
  return std::min(length, kMaxLength);
}

AudioBuffer SoundSynth::render(const SoundDefinition& d) {
  AudioBuffer out;
  out.sampleRate = std::clamp(d.sampleRate, 8000, kMaxSampleRate);
  out.channels = 1;
  out.samples.assign(static_cast<size_t>(length(d) * static_cast<float>(out.sampleRate)), 0.0f);
  Random random(static_cast<uint64_t>(d.seed));
  for (const SoundVoice& v : d.voices) renderVoice(v, d.duration, d.volume, random, out);
  for (float& s : out.samples) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace engine
