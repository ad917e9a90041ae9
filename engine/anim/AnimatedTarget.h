#pragma once

#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// What animation clips may key on a drawn component besides its transform: colour, opacity and
// the sprite shown. Renderers and interface elements implement the parts they have.
class AnimatedTarget {
 public:
  virtual ~AnimatedTarget() = default;
  virtual Color animatedColor() const { return Color::white(); }
  virtual void setAnimatedColor(const Color&) {}
  virtual float animatedOpacity() const { return animatedColor().a; }
  virtual void setAnimatedOpacity(float a) {
    Color c = animatedColor();
    c.a = a;
    setAnimatedColor(c);
  }
  // A sprite by resource path or by name within the current sprite sheet.
  virtual void setAnimatedSprite(std::string_view /*sprite*/) {}
};

}  // namespace engine
