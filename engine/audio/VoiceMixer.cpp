/*
 * Keeps a list of playing voices and sums them into interleaved float samples. start() appends a
 * voice; render() and advance() push it forward through move(), which marks a finished voice done
 * so that it can be erased once the loop over the list has ended. The public methods take the one
 * mutex, while find(), move() and mixVoice() rely on their caller holding it, because it is not
 * recursive.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

int VoiceMixer::start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  std::lock_guard lock(mutex_);
  Voice v;
  v.id = nextId_++;
  if (nextId_ <= 0) nextId_ = 1;
  v.buffer = clip ? clip->buffer() : nullptr;
  v.clip = std::move(clip);
  v.settings = settings;
  // A pitch of 0 holds the voice in place. Negative values are cut off, so position never drops
  // below 0, which mixVoice() needs when it casts it to an index.
  v.settings.pitch = std::max(0.0f, settings.pitch);
  if (v.buffer && v.buffer->sampleRate > 0) {
    // The cast avoids integer division: 22050 frames at 44100 Hz give 0.5 s, not 0.
    v.length = static_cast<double>(v.buffer->frames()) / v.buffer->sampleRate;
  } else if (v.clip) {
    v.length = v.clip->length();
  }
  // A null clip or one of no length still gets an id, but is not stored. Stored voices therefore
  // have a clip, which render() dereferences, and a length that move() can divide by.
  v.done = v.length <= 0;
  const int id = v.id;
  if (!v.done) voices_.push_back(std::move(v));
  return id;
}

VoiceMixer::Voice* VoiceMixer::find(int id) {
  for (Voice& v : voices_) {
    if (v.id == id && !v.done) return &v;
  }
  return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::find(int id) const {
  return const_cast<VoiceMixer*>(this)->find(id);
}

void VoiceMixer::stop(int voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::stopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

bool VoiceMixer::playing(int voice) const {
  std::lock_guard lock(mutex_);
  return find(voice) != nullptr;
}

void VoiceMixer::setVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->settings.volume = std::max(0.0f, volume);
}

void VoiceMixer::setPitch(int voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->settings.pitch = std::max(0.0f, pitch);
}

int VoiceMixer::count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

double VoiceMixer::position(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(voice);
  return v != nullptr ? v->position : -1.0;
}

void VoiceMixer::move(Voice& v, double seconds) {
  const double length = v.length;
  v.position += seconds * v.settings.pitch;
  // Steps of a frame add up with rounding; a clip ends on its last frame, not one after.
  if (v.position < length - 1e-9) return;
  if (v.settings.loop) {
    // Keeps the overshoot so that a loop stays in time: position 2.25 in a clip of 2 s becomes
    // 0.25.
    v.position = std::fmod(v.position, length);
  } else {
    v.done = true;
  }
}

void VoiceMixer::advance(double seconds) {
  if (seconds <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) move(v, seconds);
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

void VoiceMixer::mixVoice(Voice& v, float* out, int frames, int channels, int sampleRate) {
  const AudioBuffer& b = *v.buffer;
  const double step = 1.0 / sampleRate;  // real seconds per output frame; move() applies pitch
  const float groupGain = v.settings.group ? v.settings.group->effectiveVolume() : 1.0f;
  const float gain = v.settings.volume * groupGain;
  const size_t total = b.frames();
  for (int f = 0; f < frames && !v.done; ++f) {
    const double at = v.position * b.sampleRate;
    // At 10 Hz, position 0.25 gives at = 2.5, so i = 2 and frac = 0.5, halfway between frames 2
    // and 3. The min guards against rounding past the last frame.
    const size_t i = std::min(static_cast<size_t>(at), total - 1);
    const float frac = static_cast<float>(at - static_cast<double>(i));
    // After the last frame a loop blends into frame 0; otherwise the frame blends with itself,
    // which leaves it unchanged.
    const size_t j = i + 1 < total ? i + 1 : (v.settings.loop ? 0 : i);
    for (int c = 0; c < channels; ++c) {
      // A mono clip feeds both output channels; mono output takes only the first channel of a
      // stereo clip.
      const int source = std::min(c, b.channels - 1);
      const float s = b.at(i, source) + (b.at(j, source) - b.at(i, source)) * frac;
      out[f * channels + c] += s * gain;
    }
    move(v, step);
  }
}

void VoiceMixer::render(float* out, int frames, int channels, int sampleRate) {
  // Done before the early return, so the caller gets silence even when the sample rate is 0.
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  if (frames <= 0 || sampleRate <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    // Samples may arrive after start(), so a voice without a buffer asks its clip again on each
    // render.
    if (!v.buffer) v.buffer = v.clip->buffer();
    if (v.buffer && v.buffer->frames() > 0 && v.buffer->sampleRate > 0) {
      mixVoice(v, out, frames, channels, sampleRate);
    } else {
      move(v, static_cast<double>(frames) / sampleRate);
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
  // Clamped only after all voices are summed: 0.8 + 0.7 goes out as 1.0.
  for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(channels); ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace engine
