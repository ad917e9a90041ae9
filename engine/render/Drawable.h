#pragma once

namespace engine {

class RenderQueue;
class World;

// A component that draws in world space. It registers itself with its world's drawables while
// active and enabled; the render system asks each one to submit its requests every frame.
class Drawable {
 public:
  virtual ~Drawable();
  virtual void collect(RenderQueue& queue) = 0;

 protected:
  void registerDrawable(World& world);
  void unregisterDrawable(World& world);
};

}  // namespace engine
