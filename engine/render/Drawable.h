#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/render/DrawableGrid.h"
#include "engine/render/Rect.h"
#include "engine/scene/TransformWatcher.h"

namespace engine {

class RenderQueue;
class Transform;
class World;

// A component that draws in world space. It registers itself with its world's drawables while
// active and enabled; the render system asks those in view to submit their requests every frame.
class Drawable : private TransformWatcher {
 public:
  Drawable() = default;
  // A copy is registered nowhere until it registers itself.
  Drawable(const Drawable&) : Drawable() {}
  Drawable& operator=(const Drawable&) { return *this; }
  ~Drawable() override;

  virtual void collect(RenderQueue& queue) = 0;
  // The world rectangle it draws within now; none when it may draw anywhere (then it is asked
  // every frame).
  virtual std::optional<Rect> worldBounds() const { return std::nullopt; }

  // Asks every drawable of the world to submit, in the order they registered. One that registers
  // while they submit waits for the next frame; one that leaves is skipped.
  static void collectAll(const World& world, RenderQueue& queue);
  // The same for those whose bounds overlap `view` and those without bounds, in the same order.
  static void collectVisible(const World& world, const Rect& view, RenderQueue& queue);
  static size_t count(const World& world);

 protected:
  // With a `placement`, its bounds are taken again whenever that transform or one above it moves.
  void registerDrawable(World& world, Transform* placement = nullptr);
  void unregisterDrawable(World& world);
  // What it covers changed for another reason (another picture, a flip): its bounds are taken
  // again before the next frame is drawn.
  void boundsChanged();

 private:
  // Registration order with holes where drawables left, closed up once they are many, so that
  // leaving costs the same however many draw; and the same drawables by where they are.
  struct List {
    std::vector<Drawable*> slots;
    size_t holes = 0;
    int walking = 0;
    uint64_t serials = 0;
    DrawableGrid grid;
    void compact();
    void closeUp();
  };
  static List& listOf(const World& world);
  void placementChanged() override { boundsChanged(); }
  void leave();

  List* list_ = nullptr;
  size_t slot_ = 0;
  DrawableGrid::Entry entry_;
};

}  // namespace engine
