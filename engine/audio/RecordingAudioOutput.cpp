/*
 * Simulates playback by advancing a VoiceMixer by the elapsed clock time instead of rendering
 * sound. No timer runs: the methods that depend on time call catchUp first. The list of plays
 * grows until clearPlayed.
 */
#include "engine/audio/RecordingAudioOutput.h"

#include <algorithm>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/runtime/Time.h"

namespace engine {

RecordingAudioOutput::RecordingAudioOutput(ClockFn clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return static_cast<double>(Time::unscaledTime()); };
  last_ = clock_();
}

void RecordingAudioOutput::catchUp() {
  const double now = clock_();
  // A clock that steps back advances nothing, but last_ still follows it, so counting resumes from
  // the earlier time.
  if (now > last_) voices_.advance(now - last_);
  last_ = now;
}

int RecordingAudioOutput::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& s) {
  // Catching up first keeps time that passed before this call from being charged to the new voice.
  catchUp();
  // Recorded before clip is moved from below; a null clip is listed too, under an empty name.
  played_.push_back({clip ? clip->name() : std::string(), s.volume, s.pitch, s.loop,
                     s.group ? s.group->name() : std::string(), Time::frameCount()});
  return voices_.start(std::move(clip), s);
}

void RecordingAudioOutput::stop(int voice) { voices_.stop(voice); }
void RecordingAudioOutput::stopAll() { voices_.stopAll(); }

bool RecordingAudioOutput::isPlaying(int voice) {
  catchUp();
  return voices_.playing(voice);
}

void RecordingAudioOutput::setVolume(int voice, float volume) { voices_.setVolume(voice, volume); }

void RecordingAudioOutput::setPitch(int voice, float pitch) {
  catchUp();  // the time so far ran at the old pitch
  voices_.setPitch(voice, pitch);
}

int RecordingAudioOutput::voiceCount() {
  catchUp();
  return voices_.count();
}

int RecordingAudioOutput::playCount(std::string_view clip) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                        [&](const PlayedSound& p) { return p.clip == clip; }));
}

}  // namespace engine
