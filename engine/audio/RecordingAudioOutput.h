#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

// What one play call asked for.
struct PlayedSound {
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  std::string group;
  uint64_t frame = 0;
};

// Plays nothing audible: voices run on the frame clock (real time since start-up) so that they
// end when their clip would, and every play is recorded.
class RecordingAudioOutput : public AudioOutput {
 public:
  using ClockFn = std::function<double()>;
  // The clock defaults to the frames' unscaled time.
  explicit RecordingAudioOutput(ClockFn clock = {});

  std::string_view name() const override { return "recording"; }
  int play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void stop(int voice) override;
  void stopAll() override;
  bool isPlaying(int voice) override;
  void setVolume(int voice, float volume) override;
  void setPitch(int voice, float pitch) override;
  int voiceCount() override;

  const std::vector<PlayedSound>& played() const { return played_; }
  int playCount(std::string_view clip) const;
  void clearPlayed() { played_.clear(); }

 private:
  void catchUp();

  ClockFn clock_;
  double last_ = 0;
  VoiceMixer voices_;
  std::vector<PlayedSound> played_;
};

}  // namespace engine
