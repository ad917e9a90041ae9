#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class Component;
class VisibilitySource;
class World;

// Tells drawn objects when they come into and go out of the main camera's view: every component
// of a tracked component's object hears onBecameVisible / onBecameInvisible. Checked once a frame
// before drawing, against the view rectangle given by the camera (until one is given nothing is
// visible). Something drawn starts unseen; it hears onBecameInvisible when it stops being tracked
// while seen.
class Visibility : public WorldSystem {
 public:
  static Visibility& of(World& world);

  void setViewRect(const Bounds& rect);
  void clearViewRect();
  bool hasViewRect() const { return hasView_; }
  const Bounds& viewRect() const { return view_; }

  // While `drawn` is active and enabled; `source` gives its bounds (usually `drawn` itself).
  void track(Component& drawn, const VisibilitySource& source);
  void untrack(Component& drawn);
  bool isVisible(const Component& drawn) const;
  size_t trackedCount() const { return index_.size(); }

  // Compares every tracked bounds with the view now; the world does it every frame.
  void update();

  void draw() override { update(); }

 private:
  struct Entry {
    Component* owner = nullptr;
    const VisibilitySource* source = nullptr;
    uint32_t generation = 0;
    bool visible = false;
    bool live = false;
  };

  // Calls the hook on every component of the object; false once the entry is gone.
  bool notify(uint32_t slot, bool visible);
  void compact();

  std::vector<Entry> entries_;
  std::unordered_map<const Component*, uint32_t> index_;
  uint32_t nextGeneration_ = 0;
  Bounds view_;
  bool hasView_ = false;
  int depth_ = 0;
  bool holes_ = false;
};

}  // namespace engine
