/*
 * Builds particle effects from JSON and caches them by path, so callers that load the same path
 * share one object. Errors the reader gathers are reported, but do not stop the effect from being
 * returned.
 */
#include "engine/particles/ParticleEffect.h"

#include <map>
#include <mutex>

#include "engine/anim/AssetFieldReader.h"
#include "engine/anim/AssetFiles.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Registered by a static initialiser; the settings it reads are thrown away, as only what the
// reader records matters.
[[maybe_unused]] const bool kChecked =
    AssetFiles::addCheck("ParticleEffect", [](const Json& doc, const std::string&, AssetReader& r) {
      ParticleSettings settings;
      AssetFieldReader::readRecord(doc, settings, r);
    });

}  // namespace

std::shared_ptr<ParticleEffect> ParticleEffect::fromJson(const Json& json, std::string name,
                                                         std::string* error) {
  auto effect = std::make_shared<ParticleEffect>();
  effect->name_ = std::move(name);
  AssetReader reader(effect->name_);
  AssetFieldReader::readRecord(json, effect->settings_, reader);
  if (error != nullptr) *error = reader.context().errors();
  return effect;
}

std::shared_ptr<ParticleEffect> ParticleEffect::loadAsset(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<ParticleEffect>, std::less<>> cache;
  // Held through the load, so two threads asking for the same path read it once.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<ParticleEffect> effect;
  if (auto json = AssetFiles::loadJson(path, "particle effect")) {
    std::string error;
    const auto slash = path.find_last_of('/');
    effect = fromJson(*json, slash == std::string::npos ? path : path.substr(slash + 1), &error);
    if (!error.empty()) log::error(path + ".json: " + error);
  }
  // A failed load is stored too, as null, so later calls return null without trying the file
  // again.
  cache.emplace(path, effect);
  return effect;
}

}  // namespace engine
