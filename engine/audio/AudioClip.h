#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/SoundDefinition.h"

namespace engine {

// A sound by resource path: "<path>.json" (a SoundDefinition, synthesised on load), "<path>.wav"
// or "<path>.ogg". Ogg clips keep their encoded bytes until a playing backend decodes them; their
// length is known without decoding.
class AudioClip {
 public:
  // Shared per path for the run; null (logged once) when missing or unreadable.
  static std::shared_ptr<AudioClip> loadAsset(const std::string& path);

  static std::shared_ptr<AudioClip> fromDefinition(const SoundDefinition& definition,
                                                   std::string name);
  static std::shared_ptr<AudioClip> fromBuffer(AudioBuffer buffer, std::string name);
  // Decodes a RIFF WAVE file to floats; null with the reason on failure.
  static std::shared_ptr<AudioClip> fromWav(std::string_view bytes, std::string name,
                                            std::string* error = nullptr);
  static std::shared_ptr<AudioClip> fromOgg(std::string bytes, std::string name,
                                            std::string* error = nullptr);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }

  // Decoded samples; null for an Ogg clip that no backend has decoded yet.
  std::shared_ptr<const AudioBuffer> buffer() const;
  const std::string& encoded() const { return encoded_; }
  // A backend that can decode hands the samples back once.
  void setDecoded(std::shared_ptr<const AudioBuffer> buffer) const;

 private:
  std::string name_;
  float length_ = 0;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::string encoded_;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const AudioBuffer> buffer_;
};

}  // namespace engine
