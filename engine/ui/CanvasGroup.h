#pragma once

#include "engine/anim/AnimatedTarget.h"
#include "engine/scene/Component.h"

namespace engine {

// Opacity, interactivity and pointer blocking for an interface subtree. Opacities multiply down
// the tree; a group that is not interactable or does not block makes everything below it the
// same, unless a group below ignores its parents.
class CanvasGroup : public Component, public AnimatedTarget {
 public:
  template <class V>
  void fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float animatedOpacity() const override { return alpha; }
  void setAnimatedOpacity(float a) override { alpha = a; }
  Color animatedColor() const override { return {1, 1, 1, alpha}; }
  void setAnimatedColor(const Color& c) override { alpha = c.a; }

  // What applies to an object from all groups on it and above it.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State stateFor(const GameObject& object);
};

}  // namespace engine
