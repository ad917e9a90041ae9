#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Channels, rate and length of an Ogg Vorbis stream, read from its headers and its last page,
// without decoding.
struct OggVorbisInfo {
  int channels = 0;
  int sampleRate = 0;
  double length = 0;  // seconds

  static std::optional<OggVorbisInfo> read(std::string_view bytes);
};

}  // namespace engine
