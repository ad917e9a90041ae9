/*
 * Loads mixer groups from JSON assets, links them to their parents and works out the gain of a
 * chain. loadAsset keeps one result per path and calls itself for the parent, so asking for the
 * lowest group loads its ancestors too. The parent is fixed at construction, but volume and mute
 * are atomics that may change during playback, so effectiveVolume walks the chain afresh on each
 * call.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/anim/AssetFiles.h"
#include "engine/anim/AssetReader.h"

namespace engine {
namespace {

struct GroupFile {
  float volume = 1;
  std::string parent;
  bool mute = false;
};

GroupFile readGroup(const Json& json, AssetReader& r) {
  r.checkKeys(json, {"volume", "parent", "mute"});
  return {r.number(json, "volume", 1), r.text(json, "parent"), r.flag(json, "mute", false)};
}

// Initialising this constant registers the check; its value is not read, hence the attribute. The
// check looks the parent up without loading it.
[[maybe_unused]] const bool kChecked =
    AssetFiles::addCheck("MixerGroup", [](const Json& doc, const std::string&, AssetReader& r) {
      const GroupFile g = readGroup(doc, r);
      if (!g.parent.empty() && !AssetFiles::find(g.parent, ResourceKind::Definition)) {
        r.at("parent", [&] { r.fail("no mixer group \"" + g.parent + "\""); });
      }
    });

}  // namespace

AudioMixerGroup::AudioMixerGroup(std::string name, float volume,
                                 std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), volume_(std::max(0.0f, volume)), parent_(std::move(parent)) {}

void AudioMixerGroup::setVolume(float volume) {
  volume_.store(std::max(0.0f, volume), std::memory_order_relaxed);
}

float AudioMixerGroup::effectiveVolume() const {
  float v = 1;
  // A bounded walk, in case content ever builds a loop of parents.
  const AudioMixerGroup* g = this;
  // This group counts as the first of at most 16; ancestors beyond that are ignored. Volumes 0.5
  // and 0.8 give 0.4.
  for (int depth = 0; g != nullptr && depth < 16; ++depth, g = g->parent_.get()) {
    if (g->muted()) return 0;
    v *= g->volume();
  }
  return v;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::loadAsset(const std::string& path) {
  static std::recursive_mutex mutex;  // a parent loads while its child does
  // Null results are cached too, so a path that failed to load is not read again.
  static std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> cache;
  static std::vector<std::string> loading;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
    return nullptr;  // a group that is its own ancestor gets no parent
  }
  // Marked before the parent loads: if a names b and b names a, loading a gives b no parent, and a
  // still gets b.
  loading.push_back(path);
  std::shared_ptr<AudioMixerGroup> group;
  if (auto json = AssetFiles::loadJson(path, "mixer group")) {
    AssetReader reader(path + ".json");
    const GroupFile g = readGroup(*json, reader);
    std::shared_ptr<AudioMixerGroup> parent;
    if (!g.parent.empty()) {
      parent = loadAsset(g.parent);
      if (!parent) {
        reader.at("parent", [&] { reader.fail("no mixer group \"" + g.parent + "\""); });
      }
    }
    const auto slash = path.find_last_of('/');
    group = std::make_shared<AudioMixerGroup>(
        slash == std::string::npos ? path : path.substr(slash + 1), g.volume, parent);
    group->setMuted(g.mute);
    reader.finish();
  }
  loading.pop_back();
  cache.emplace(path, group);
  return group;
}

}  // namespace engine
