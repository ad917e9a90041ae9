#pragma once

#include <array>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// The farm camera's glide, zoom and clamp: it follows a target with a critically damped glide,
// eases toward the zoom that popups ask for, and keeps the view inside the farm's ground. Both
// camera controls build on it; they differ in how the clamp area may grow.
class FollowCamera : public engine::Component {
 public:
  enum class CamStates { drag = 0, follow = 1, stop = 2 };
  // Left, right, bottom, top in world units.
  using Edges = std::array<float, 4>;
  static constexpr float kUnbounded = 100000;

  CamStates state = CamStates::follow;
  float TargetRange = 0;
  float speedTime = 0.3f;
  engine::Ref<engine::GameObject> prevObj;
  engine::Ref<engine::GameObject> targetObj;
  engine::Vec3 offset;
  engine::Vec3 anchor;
  engine::Vec3 speed;
  Edges bounds{-kUnbounded, kUnbounded, -kUnbounded, kUnbounded};
  engine::Vec2 camSize;
  float minSwipeDis = 0;
  float zoom = 5;
  float zoomPrev = 5;
  float zoomTarget = 5;
  bool drag = false;
  bool edit = false;
  engine::Ref<engine::SpriteRenderer> bgBounds;

  template <class V>
  void fields(V& v) {
    v("state", state);
    v("TargetRange", TargetRange);
    v("speedTime", speedTime);
    v("prevObj", prevObj);
    v("targetObj", targetObj);
    v("offset", offset);
    v("anchor", anchor);
    v("bounds", bounds);
    v("minSwipeDis", minSwipeDis);
    v("zoom", zoom);
    v("drag", drag);
    v("edit", edit);
    v("bgBounds", bgBounds);
  }

  void SetBoundsToBg(engine::SpriteRenderer* newBounds);
  void SetTarget(engine::GameObject* newObj);
  void PrevTarget();
  void newOffset(float newX, float newY, float newZ);
  void NewZoom(float newzoom);
  void ResetZoom();
  void SetFollow();
  void SetDrag();
  void StopDrag();
  void SetStop();

  // The camera on the same object.
  engine::Camera* camera() const { return getComponent<engine::Camera>(); }
  // Once, when first active: takes the ground's bounds and sizes the view from its proportions.
  void SetViewSize();
  // One frame of the glide or drag, the zoom step and the clamp, for a frame of `dt` seconds.
  void Step(float dt);

 protected:
  // What is added to each edge of `bounds` (left, right, bottom, top).
  virtual Edges BoundsOffset() const { return {0, 0, 0, 0}; }
  void start() override;
  void lateUpdate() override;

 private:
  void ZoomStep(engine::Camera& cam, float dt);
  void Clamp(engine::Camera& cam);
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::FollowCamera::CamStates, "drag", "follow", "stop");
