/*
 * Turns clip JSON into tracks of typed keys and timed events, and caches clips by path. loadAsset
 * gets the document and hands it to fromJson, which reads tracks first, then events, and derives
 * the length from both. Faults are reported to the shared AssetReader while the faulty key, track
 * or event is dropped, so a clip keeps whatever could be read. The same parse is registered as an
 * asset check.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/anim/AssetFiles.h"
#include "engine/anim/AssetReader.h"

namespace engine {
namespace {

// Reads one key's value for the property into `key`; returns the numbers it holds (0 on fault).
int readKeyValue(const Json& v, AnimatedProperty property, AnimationKey& key, AssetReader& r) {
  switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale:
      // One number scales x and y alike: 1.5 becomes {1.5, 1.5, 0, 0} with width 2. It can
      // therefore share a track with [x, y] keys but not with [x, y, z] ones, and the object's own
      // z scale is left as it is.
      if (property == AnimatedProperty::Scale && v.is_number()) {
        auto f = r.numberValue(v);
        if (!f) return 0;
        key.value = {*f, *f, 0, 0};
        return 2;
      }
      if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        for (size_t i = 0; i < v.size(); ++i) {
          std::optional<float> f;
          r.context().atIndex(i, [&] { f = r.numberValue(v[i]); });
          if (!f) return 0;
          key.value[i] = *f;
        }
        return static_cast<int>(v.size());
      }
      r.fail("expected [x, y] or [x, y, z]");
      return 0;
    case AnimatedProperty::Angle:
    case AnimatedProperty::Opacity:
      if (auto f = r.numberValue(v)) {
        key.value[0] = *f;
        return 1;
      }
      return 0;
    case AnimatedProperty::Color:
      if (auto c = r.colorValue(v)) {
        key.value = {c->r, c->g, c->b, c->a};
        return 4;
      }
      return 0;
    case AnimatedProperty::Sprite:
      if (v.is_string()) {
        key.sprite = v.get<std::string>();
        return 1;
      }
      r.fail("expected a sprite path");
      return 0;
    case AnimatedProperty::Active:
      if (v.is_boolean()) {
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        return 1;
      }
      r.fail("expected true or false");
      return 0;
  }
  return 0;
}

std::optional<AnimationKey> readKey(const Json& k, AnimationTrack& track, AssetReader& r) {
  const Json* time = nullptr;
  const Json* value = nullptr;
  if (k.is_array() && k.size() == 2) {
    time = &k[0];
    value = &k[1];
  } else if (k.is_object() && k.contains("time") && k.contains("value")) {
    r.checkKeys(k, {"time", "value"});
    time = &k["time"];
    value = &k["value"];
  } else {
    r.fail("expected [time, value] or {\"time\", \"value\"}");
    return std::nullopt;
  }
  AnimationKey key;
  auto t = r.numberValue(*time);
  if (!t) return std::nullopt;
  key.time = std::max(0.0f, *t);
  const int width = readKeyValue(*value, track.property, key, r);
  if (width == 0) return std::nullopt;
  // The first accepted key fixes the track's width and later keys must match it. After [0, [1,
  // 2]], the key [1, [1, 2, 3]] is refused, since samples interpolate between neighbours and the
  // animator reads z by the track's width, not the key's.
  if (track.keys.empty()) {
    track.width = width;
  } else if (width != track.width) {
    r.fail("key has " + std::to_string(width) + " numbers, the track " +
           std::to_string(track.width));
    return std::nullopt;
  }
  return key;
}

// Integers are tested before numbers because is_number() holds for them too: 5 arrives as an int,
// 5.5 as a float. Null, arrays and objects become the empty argument.
CallArg readArgument(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return std::monostate{};
}

// Registers during static initialisation. The parsed clip is discarded; the check is after the
// faults the reader gathers.
[[maybe_unused]] const bool kChecked = AssetFiles::addCheck(
    "AnimationClip", [](const Json& doc, const std::string& path, AssetReader& r) {
      AnimationClip::fromJson(doc, path, r);
    });

}  // namespace

void AnimationClip::readTrack(const Json& json, AssetReader& r) {
  if (!json.is_object()) {
    r.fail("expected a track object");
    return;
  }
  r.checkKeys(json, {"path", "component", "property", "interpolation", "keys"});
  AnimationTrack track;
  track.path = r.text(json, "path");
  track.component = r.text(json, "component");
  if (!json.contains("property")) {
    r.fail("a track needs a \"property\"");
    return;
  }
  // The property must be known before the keys are read, because it decides which JSON form a
  // value may take.
  std::optional<AnimatedProperty> property;
  r.at("property", [&] { property = r.enumValue<AnimatedProperty>(json["property"]); });
  if (!property) return;
  track.property = *property;
  track.interpolation = r.enumeration(json, "interpolation", KeyInterpolation::Linear);
  r.each(json, "keys", [&](const Json& k) {
    if (auto key = readKey(k, track, r)) track.keys.push_back(std::move(*key));
  });
  // A track without a usable key is dropped here, which lets fromJson call keys.back() on each
  // stored track.
  if (track.keys.empty()) return;
  // sample() searches by time, so order matters. Keys with equal times keep their file order,
  // which allows a jump: between other keys, the last one at that time wins.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  tracks_.push_back(std::move(track));
}

void AnimationClip::readEvent(const Json& json, AssetReader& r) {
  if (!json.is_object()) {
    r.fail("expected an event object");
    return;
  }
  r.checkKeys(json, {"time", "function", "argument"});
  AnimationEvent e;
  e.time = std::max(0.0f, r.number(json, "time", 0));
  e.function = r.text(json, "function");
  if (e.function.empty()) {
    r.fail("an event needs a \"function\"");
    return;
  }
  if (auto it = json.find("argument"); it != json.end()) e.argument = readArgument(*it);
  events_.push_back(std::move(e));
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& json, std::string name,
                                                       AssetReader& r) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = std::move(name);
  if (!json.is_object()) {
    r.fail("expected a clip object");
    return clip;
  }
  r.checkKeys(json, {"length", "loop", "tracks", "events"});
  clip->loop_ = r.flag(json, "loop", false);
  r.each(json, "tracks", [&](const Json& t) { clip->readTrack(t, r); });
  r.each(json, "events", [&](const Json& e) { clip->readEvent(e, r); });
  // The length defaults to the latest key or event: keys up to 0.25 and an event at 0.4 give 0.4.
  // An authored length replaces it, even a shorter one, but the minimum keeps it above zero.
  float last = 0;
  for (const auto& t : clip->tracks_) last = std::max(last, t.keys.back().time);
  for (const auto& e : clip->events_) last = std::max(last, e.time);
  clip->length_ = std::max(kMinimumLength, r.number(json, "length", last));
  std::stable_sort(
      clip->events_.begin(), clip->events_.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadAsset(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> cache;
  // Held through the load, so that two threads asking for the same path cannot both read it.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<AnimationClip> clip;
  if (auto json = AssetFiles::loadJson(path, "animation clip")) {
    AssetReader reader(path + ".json");
    const auto slash = path.find_last_of('/');
    clip = fromJson(*json, slash == std::string::npos ? path : path.substr(slash + 1), reader);
    reader.finish();
  }
  // A failed load is stored as null too, so a missing file is not tried again on later calls.
  cache.emplace(path, clip);
  return clip;
}

}  // namespace engine
