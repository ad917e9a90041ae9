#include "engine/audio/OggVorbisInfo.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kPageHeader = 27;

uint64_t littleEndian(std::string_view b, size_t at, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

bool pageAt(std::string_view b, size_t at) {
  return at + kPageHeader <= b.size() && b.compare(at, 4, "OggS") == 0 && b[at + 4] == 0;
}

// Offset of the first packet's data in the page, or 0 when the page is cut short.
size_t pageData(std::string_view b, size_t at) {
  const size_t segments = static_cast<unsigned char>(b[at + 26]);
  const size_t data = at + kPageHeader + segments;
  return data <= b.size() ? data : 0;
}

}  // namespace

std::optional<OggVorbisInfo> OggVorbisInfo::read(std::string_view b) {
  if (!pageAt(b, 0)) return std::nullopt;
  const size_t data = pageData(b, 0);
  // Identification header: type 1, "vorbis", version (4), channels (1), rate (4).
  if (data == 0 || data + 16 > b.size() || b[data] != 1 || b.compare(data + 1, 6, "vorbis") != 0) {
    return std::nullopt;
  }
  OggVorbisInfo info;
  info.channels = static_cast<unsigned char>(b[data + 11]);
  info.sampleRate = static_cast<int>(littleEndian(b, data + 12, 4));
  if (info.channels == 0 || info.sampleRate <= 0) return std::nullopt;
  const uint64_t serial = littleEndian(b, 14, 4);
  // The last page of the stream carries the total number of samples as its granule position.
  for (size_t at = b.size() >= kPageHeader ? b.size() - kPageHeader : 0;; --at) {
    if (pageAt(b, at) && littleEndian(b, at + 14, 4) == serial) {
      const uint64_t granule = littleEndian(b, at + 6, 8);
      if (granule != UINT64_MAX) {
        info.length = static_cast<double>(granule) / info.sampleRate;
        return info;
      }
    }
    if (at == 0) break;
  }
  return info;
}

}  // namespace engine
