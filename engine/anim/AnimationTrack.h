#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/content/EnumNames.h"

namespace engine {

// What a track keys on its target object: the transform's local position, scale and angle, the
// colour, opacity and sprite of the object's drawn component (AnimatedTarget), or whether the
// object is shown.
enum class AnimatedProperty { Position, Scale, Angle, Color, Opacity, Sprite, Active };

enum class KeyInterpolation { Linear, Step, Smooth };

struct AnimationKey {
  float time = 0;
  std::array<float, 4> value{};
  std::string sprite;
};

// One animated property of one object, keyed over time. `path` names the object below the
// animator's own ("" for itself, "Panel/Icon" for a descendant); `component` optionally picks the
// drawn component by its registered type name.
struct AnimationTrack {
  std::string path;
  std::string component;
  AnimatedProperty property = AnimatedProperty::Position;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  int width = 1;  // numbers per key: 2 or 3 for position and scale, 4 for colour, else 1
  std::vector<AnimationKey> keys;  // ascending time

  // The value at a time: clamped to the first and last keys; sprites and the shown state step.
  AnimationKey sample(float time) const;
  bool discrete() const {
    return property == AnimatedProperty::Sprite || property == AnimatedProperty::Active ||
           interpolation == KeyInterpolation::Step;
  }
  bool sameBinding(const AnimationTrack& o) const {
    return property == o.property && path == o.path && component == o.component;
  }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatedProperty, "position", "scale", "angle", "color", "opacity",
                  "sprite", "active");
ENGINE_ENUM_NAMES(engine::KeyInterpolation, "linear", "step", "smooth");
