#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Graphic;
class RenderQueue;
class World;

// The root of an interface tree, drawn over the world in screen space. It is scaled from a
// reference resolution: the scale blends (logarithmically) the width ratio and the height ratio by
// `matchWidthOrHeight` (0 width, 1 height). Its own rectangle covers the screen; canvases draw in
// ascending `sortingOrder`, then in the order they were enabled.
class Canvas : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
  }

  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The screen in canvas units.
  Vec2 size() const;

  // Places every element of the tree for the current screen size.
  void layout();
  // Submits the tree's graphics in hierarchy order (parents below children).
  void collect(RenderQueue& queue);
  // Graphics under a screen point that take the pointer, topmost first; stops below the first hit
  // unless `all`.
  void raycast(Vec2 screen, std::vector<Graphic*>& hits, bool all) const;

  // Enabled canvases of a world in drawing order.
  static std::vector<Canvas*> canvases(const World& world);

 public:
  ~Canvas() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  uint64_t enableSequence_ = 0;
};

}  // namespace engine
