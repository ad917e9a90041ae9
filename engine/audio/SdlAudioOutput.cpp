/*
 * Opens the sound device, hooks a VoiceMixer into SDL_mixer's music callback and turns encoded
 * clips into float samples. play decodes on the caller's thread before the voice starts, while
 * SDL's audio thread pulls the mixed output through mixCallback. The hook holds a raw pointer to
 * the object, so the destructor removes it before anything else.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/util/Log.h"

namespace engine {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::open() {
  std::shared_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::warning(std::string("No sound device: ") + SDL_GetError());
      return nullptr;
    }
    // Remembered so that only a subsystem started here is shut down here, not one that was already
    // running.
    out->ownsAudioSubsystem_ = true;
  }
  // Our mixer works in floats, stereo, at a fixed rate; SDL converts for the device.
  if (Mix_OpenAudioDevice(out->rate_, AUDIO_F32SYS, out->channels_, 1024, nullptr, 0) != 0) {
    log::warning(std::string("No sound device: ") + Mix_GetError());
    if (out->ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared because returning null destroys out, whose destructor would otherwise quit the
    // subsystem a second time.
    out->ownsAudioSubsystem_ = false;
    return nullptr;
  }
  Mix_HookMusic(&SdlAudioOutput::mixCallback, out.get());
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::mixCallback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // For example, 8192 bytes are 2048 floats, or 1024 stereo frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / out->channels_;
  out->voices_.render(reinterpret_cast<float*>(stream), frames, out->channels_, out->rate_);
}

void SdlAudioOutput::decode(const AudioClip& clip) {
  if (clip.buffer() || clip.encoded().empty()) return;
  SDL_RWops* rw =
      SDL_RWFromConstMem(clip.encoded().data(), static_cast<int>(clip.encoded().size()));
  Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk == nullptr) {
    log::error("Sound \"" + clip.name() + "\" cannot be decoded: " + Mix_GetError());
    // An empty buffer marks the clip as tried, so a later play returns early instead of decoding
    // and logging again.
    clip.setDecoded(std::make_shared<const AudioBuffer>());
    return;
  }
  // The device was opened without format changes, so chunks come as float stereo at our rate.
  auto buffer = std::make_shared<AudioBuffer>();
  buffer->sampleRate = rate_;
  buffer->channels = channels_;
  buffer->samples.resize(chunk->alen / sizeof(float));
  std::memcpy(buffer->samples.data(), chunk->abuf, buffer->samples.size() * sizeof(float));
  Mix_FreeChunk(chunk);
  clip.setDecoded(std::move(buffer));
}

int SdlAudioOutput::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (clip) decode(*clip);
  return voices_.start(std::move(clip), settings);
}

}  // namespace engine
