#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

// An orthographic camera looking down the view axis at its object's position. Screen coordinates
// are pixels of the Screen with the origin bottom-left.
class Camera : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
  }

  // Half the view height in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Among several cameras, the lowest depth is the main one when none is tagged "MainCamera".
  float depth = 0;

  // The enabled camera tagged "MainCamera", else the enabled one of lowest depth; null when none.
  static Camera* main();

  float aspect() const;
  // Pixels per world unit.
  float pixelsPerUnit() const;
  // z of the result is the point's distance in front of the camera.
  Vec3 worldToScreen(const Vec3& world) const;
  // z of the input is taken as the distance in front of the camera.
  Vec3 screenToWorld(const Vec3& screen) const;
  Vec2 worldToViewport(const Vec3& world) const;
  Rect viewRect() const;

 public:
  ~Camera() override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
