/*
 * Holds the one process-wide output in a function-local static, without locking. After
 * setCurrent(nullptr) the next current() creates a fresh recording output. A reference from
 * current() is good only while something still owns that output.
 */
#include "engine/audio/AudioOutput.h"

#include <mutex>

#include "engine/audio/RecordingAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"

namespace engine {
namespace {

std::shared_ptr<AudioOutput>& slot() {
  static std::shared_ptr<AudioOutput> output;
  return output;
}

}  // namespace

AudioOutput& AudioOutput::current() {
  auto& s = slot();
  if (!s) s = std::make_shared<RecordingAudioOutput>();
  return *s;
}

void AudioOutput::setCurrent(std::shared_ptr<AudioOutput> output) { slot() = std::move(output); }

bool AudioOutput::useDevice(bool headless) {
  if (headless) return false;
  auto device = SdlAudioOutput::open();
  if (!device) return false;
  setCurrent(std::move(device));
  return true;
}

}  // namespace engine
