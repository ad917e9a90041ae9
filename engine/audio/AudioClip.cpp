/*
 * Makes audio clips from three sources: synthesised sound definitions, WAV files and Ogg Vorbis
 * files. Definitions and WAV data become float samples at once, while an Ogg clip keeps its
 * encoded bytes and has no samples until setDecoded() supplies them. loadAsset() chooses the
 * source by file extension and keeps the result per path. Samples are shared as a const buffer,
 * and the clip's mutex guards the pointer to it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/anim/AssetFieldReader.h"
#include "engine/anim/AssetFiles.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/audio/SoundSynth.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// "ui/click" gives "click"; a path without a slash is returned whole.
std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<AudioClip> loadDefinition(const std::filesystem::path& file,
                                          const std::string& path) {
  const auto json = AssetFiles::parseFile(file);
  if (!json) return nullptr;
  AssetReader reader(AssetFiles::displayName(file));
  const SoundDefinition definition = SoundDefinition::fromJson(*json, reader);
  // The result is ignored on purpose of use: faults are logged, and the sound is still rendered
  // from the definition as read. Only a file that cannot be read or parsed gives null.
  reader.finish();
  return AudioClip::fromDefinition(definition, baseName(path));
}

std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, const std::string& path) {
  const auto bytes = ResourceStore::readFile(file);
  // This text stands when the file has no bytes to offer; otherwise a failing decoder replaces it
  // with its own reason.
  std::string error = "cannot be read";
  std::shared_ptr<AudioClip> clip;
  if (bytes) {
    // The comparison is case-sensitive, and any extension other than ".wav" is taken as Ogg.
    clip = file.extension() == ".wav" ? AudioClip::fromWav(*bytes, baseName(path), &error)
                                      : AudioClip::fromOgg(*bytes, baseName(path), &error);
  }
  if (!clip) log::error(AssetFiles::displayName(file) + ": " + error);
  return clip;
}

// The check only reads the definition and does not render it, so it costs no synthesis.
[[maybe_unused]] const bool kChecked = AssetFiles::addCheck(
    "Sound",
    [](const Json& doc, const std::string&, AssetReader& r) { SoundDefinition::fromJson(doc, r); });

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromBuffer(AudioBuffer buffer, std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = buffer.channels;
  clip->sampleRate_ = buffer.sampleRate;
  // The length has to be taken before the next line moves the buffer away; afterwards the sample
  // list is empty and the length would be 0.
  clip->length_ = buffer.length();
  clip->buffer_ = std::make_shared<const AudioBuffer>(std::move(buffer));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromDefinition(const SoundDefinition& definition,
                                                     std::string name) {
  return fromBuffer(SoundSynth::render(definition), std::move(name));
}

// Lets SDL parse the file, then converts to native float samples in one or two channels at the
// file's own sample rate. On failure it returns null and writes the reason to error, if given.
std::shared_ptr<AudioClip> AudioClip::fromWav(std::string_view bytes, std::string name,
                                              std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  // SDL_RWFromConstMem takes the size as an int, so a larger file cannot be passed on.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("file too large");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return fail(SDL_GetError());
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 size = 0;
  // The 1 makes SDL close rw even when loading fails, so it is not closed here. The data it
  // allocates must go back through SDL_FreeWAV on each path after success.
  if (SDL_LoadWAV_RW(rw, 1, &spec, &data, &size) == nullptr) return fail(SDL_GetError());
  // Mono stays mono, and anything above two channels is mixed down: 6 becomes 2.
  const int channels = std::clamp(static_cast<int>(spec.channels), 1, 2);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(channels), spec.freq) < 0) {
    SDL_FreeWAV(data);
    return fail(SDL_GetError());
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the input. The max() keeps it at least as large as the data copied in.
  std::vector<Uint8> work(static_cast<size_t>(size) *
                          static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), data, size);
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(size);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
  // When no conversion was needed, SDL_ConvertAudio has not run and len_cvt holds no result, so
  // the loaded size is used.
  const size_t converted = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : size;
  AudioBuffer buffer;
  buffer.sampleRate = spec.freq;
  buffer.channels = channels;
  // The division drops an incomplete last sample: 4002 bytes give 1000 floats.
  buffer.samples.resize(converted / sizeof(float));
  std::memcpy(buffer.samples.data(), work.data(), buffer.samples.size() * sizeof(float));
  return fromBuffer(std::move(buffer), std::move(name));
}

// Reads only the stream's info, which supplies channels, rate and length without decoding. The
// bytes move into the clip for decoding later, and buffer() returns null until then.
std::shared_ptr<AudioClip> AudioClip::fromOgg(std::string bytes, std::string name,
                                              std::string* error) {
  const auto info = OggVorbisInfo::read(bytes);
  if (!info) {
    if (error != nullptr) *error = "not an Ogg Vorbis stream";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = info->channels;
  clip->sampleRate_ = info->sampleRate;
  clip->length_ = static_cast<float>(info->length);
  clip->encoded_ = std::move(bytes);
  return clip;
}

// The returned pointer shares ownership, so the samples stay alive after the lock is released.
std::shared_ptr<const AudioBuffer> AudioClip::buffer() const {
  std::lock_guard lock(mutex_);
  return buffer_;
}

void AudioClip::setDecoded(std::shared_ptr<const AudioBuffer> buffer) const {
  std::lock_guard lock(mutex_);
  // The first buffer wins. If two threads decode the same clip, the later result is dropped and
  // users of the first keep sharing it.
  if (!buffer_) buffer_ = std::move(buffer);
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  // Held during loading and rendering, so a path is loaded once even if several threads ask,
  // though requests for other sounds wait meanwhile.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (auto file = AssetFiles::find(path, ResourceKind::Sound)) {
    clip = file->extension() == ".json" ? loadDefinition(*file, path) : loadFile(*file, path);
  } else {
    log::error("sound \"" + path + "\" not found");
  }
  // A null clip is stored as well, so a missing or broken sound is not tried again.
  cache.emplace(path, clip);
  return clip;
}

}  // namespace engine
