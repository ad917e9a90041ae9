#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace pondaro {

class DecoClass;
class PlayerControl;
class ShapeController;

// The editing panel of a placed object: it follows the object on the farm grid, shows its
// footprint in the allowed or blocked colour, lets swipes drag it, and flips or sells it. Closing
// keeps an allowed place and returns the object from a blocked one.
class DecorationCanvas : public engine::Component {
 public:
  static engine::Ref<DecorationCanvas> main;

  engine::Ref<ShapeController> area;
  engine::Ref<engine::Button> sellBtn;
  engine::Color noColor{0.93f, 0.27f, 0.22f, 0.55f};
  engine::Color yesColor{0.35f, 0.85f, 0.35f, 0.55f};
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<DecoClass> deco;
  engine::Ref<PlayerControl> player;
  engine::Ref<engine::Text> sell;
  engine::Ref<engine::Shape> decoColl;
  bool placeable = true;
  engine::Vec2 originPos;
  engine::Vec3 gridSize{1, 1, 1};

  template <class V>
  void fields(V& v) {
    v("area", area);
    v("sellBtn", sellBtn);
    v("noColor", noColor);
    v("yesColor", yesColor);
    v("group", group);
    v("player", player);
    v("sell", sell);
    v("placeable", placeable);
    v("gridSize", gridSize);
  }

  // Frame time × this is how far a swipe drags the object per frame (at most 1 unit).
  static constexpr float kDragSpeed = 5;
  static constexpr float kCameraZoom = 1.1f;
  static constexpr float kIdleDelay = 0.2f;
  // How near the held point a placed object's collider must be to be picked up.
  static constexpr float kPickRadius = 0.1f;

  void Open(DecoClass* newDeco);
  void Close();
  void Sell();
  void Flip();
  void Idle();
  void MoveTarget();
  void TargetActive();
  // A press held still on a placed object picks it up, as the action button's "Move" does.
  void PickUpHeld();
  // The sell button's label for a price: "Cancel", or "+" the resale and the coin glyph.
  static std::string SellLabel(int value);
  // Whether the edited object may stay where it is now: the drop's test, also used while dragging.
  // The drop names every collider it checks in the log; the drag, every frame, does not.
  bool PlaceIsFree(bool logChecks = false) const;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void Show(float alpha, bool interactable);
  void Paint();
  void FollowGrid();
  void Subscribe(bool on);
  void ListenForPickUp(bool on);
  bool FreeWithCollider(const engine::Shape& coll, bool logChecks) const;
  bool FreeWithoutCollider() const;
  bool IsOwn(const engine::Shape& shape) const;
  engine::Vec3 GridOf(engine::Vec3 p) const;
};

}  // namespace pondaro
