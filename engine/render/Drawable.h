#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RenderQueue;
class World;

// A component that draws in world space. It registers itself with its world's drawables while
// active and enabled; the render system asks each one to submit its requests every frame.
class Drawable {
 public:
  virtual ~Drawable();
  virtual void collect(RenderQueue& queue) = 0;

  // Asks every drawable of the world to submit, in the order they registered. One that registers
  // while they submit waits for the next frame; one that leaves is skipped.
  static void collectAll(const World& world, RenderQueue& queue);
  static size_t count(const World& world);

 protected:
  void registerDrawable(World& world);
  void unregisterDrawable(World& world);

 private:
  // Registration order with holes where drawables left, closed up once they are many, so that
  // leaving costs the same however many draw.
  struct List {
    std::vector<Drawable*> slots;
    size_t holes = 0;
    int walking = 0;
    void compact();
  };
  static List& listOf(const World& world);
  void leave();

  List* list_ = nullptr;
  size_t slot_ = 0;
};

}  // namespace engine
