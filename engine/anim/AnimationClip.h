#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationTrack.h"
#include "engine/json/Json.h"
#include "engine/scene/CallArg.h"

namespace engine {

class AssetReader;

// A function called on the animator's object when the clip's time passes `time`: every
// component there that has the operation by that name runs it with the argument.
struct AnimationEvent {
  float time = 0;
  std::string function;
  CallArg argument;
};

// Keyed tracks and timed events, a JSON asset:
//   {"length": 0.25, "loop": false,
//    "tracks": [{"path": "", "component": "CanvasGroup", "property": "opacity",
//                "interpolation": "linear", "keys": [[0, 0], [0.25, 1]]}],
//    "events": [{"time": 0.25, "function": "VFXPlay", "argument": "Pop"}]}
// Key values: [x, y] or [x, y, z] for position and scale (a number is a uniform scale), a number
// for angle (degrees) and opacity, "#RRGGBBAA" or [r, g, b, a] for colour, a sprite's resource
// path, true or false for active. Keys may also be {"time": t, "value": v}.
class AnimationClip {
 public:
  // Shared per path for the run; null (logged once) when missing or malformed.
  static std::shared_ptr<AnimationClip> loadAsset(const std::string& path);
  // Reads what it can; faults go to the reader.
  static std::shared_ptr<AnimationClip> fromJson(const Json& json, std::string name,
                                                 AssetReader& reader);

  // Length used for normalised time; a clip that is a single pose counts one 60th of a second.
  static constexpr float kMinimumLength = 1.0f / 60.0f;

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  void readTrack(const Json& json, AssetReader& reader);
  void readEvent(const Json& json, AssetReader& reader);

  std::string name_;
  float length_ = kMinimumLength;
  bool loop_ = false;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
