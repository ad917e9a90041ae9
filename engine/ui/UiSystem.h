#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class GameObject;
class Graphic;
class World;

// Lays out the canvases and turns the primary pointer (Input's mouse, which a first finger also
// drives) into per-element notifications at the start of every frame. Install it after the input
// system so that it reads this frame's pointer.
class UiSystem : public WorldSystem {
 public:
  // Pixels the pointer must travel from its press before a drag begins.
  float dragThreshold = 10;

  void beginFrame() override;
  void sceneCleared() override;

  // The element under the pointer now, or under a screen point (topmost graphic that takes the
  // pointer, behind no group that lets it through); null when none.
  static GameObject* raycast(const World& world, Vec2 screen);
  static std::vector<GameObject*> raycastAll(const World& world, Vec2 screen);
  static bool isPointerOverElement();
  static bool isPointerOverElement(const World& world);

  // The element the pointer is over and the one that took the current press.
  GameObject* hovered() const { return hovered_.get(); }
  GameObject* pressed() const {
    return pressTarget_.get() != nullptr ? pressTarget_.get() : clickTarget_.get();
  }
  bool dragging() const { return dragging_; }

 private:
  void pointer(World& world);
  void updateHover(GameObject* hit, PointerEventData& e);
  void press(GameObject* hit, PointerEventData& e);
  void release(GameObject* hit, PointerEventData& e);
  void drag(PointerEventData& e);

  Ref<GameObject> hovered_;
  Ref<GameObject> pressTarget_;  // takes the press's down and up
  Ref<GameObject> clickTarget_;  // takes the click when the pointer comes up over it
  Ref<GameObject> dragTarget_;   // takes the drag
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  bool pressing_ = false;
  bool dragging_ = false;
};

// The nearest object from `from` upwards whose handler takes `kind`, and that handler.
PointerHandler* findPointerHandler(GameObject* from, PointerEventKind kind, GameObject** owner);

}  // namespace engine
