/*
 * Moves, zooms and clamps the camera once per frame, in lateUpdate. The setters only change the
 * state, target and desired zoom; Step then glides or drags, eases the zoom while following, and
 * clamps last. start fixes the base zoom from the ground's proportions, and later zoom requests
 * cannot exceed it.
 */
#include "game/core/FollowCamera.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Time.h"
#include "game/core/InputControl.h"

namespace pondaro {

void FollowCamera::SetBoundsToBg(engine::SpriteRenderer* newBounds) {
  bgBounds = newBounds;
  if (newBounds == nullptr) {
    bounds = {-kUnbounded, kUnbounded, -kUnbounded, kUnbounded};
    return;
  }
  const engine::Rect r = newBounds->bounds();
  bounds = {r.xMin(), r.xMax(), r.yMin(), r.yMax()};
}

void FollowCamera::SetTarget(engine::GameObject* newObj) {
  // Setting the same target again leaves prevObj alone, so PrevTarget can still go back. Calling
  // PrevTarget twice returns to where it began.
  if (targetObj.get() != newObj) prevObj = targetObj;
  targetObj = newObj;
}

void FollowCamera::PrevTarget() { SetTarget(prevObj.get()); }

void FollowCamera::newOffset(float newX, float newY, float newZ) { offset = {newX, newY, newZ}; }

void FollowCamera::NewZoom(float newzoom) {
  zoomPrev = zoomTarget;
  // Factors multiply: from a base zoom of 5, a factor of 0.5 gives 2.5 and a second gives 1.25.
  // The cap stops a large factor from showing more than the base view.
  zoomTarget = std::min(zoom, zoomTarget * newzoom);
}

void FollowCamera::ResetZoom() {
  const float previous = zoomPrev;
  zoomPrev = zoomTarget;
  zoomTarget = std::min(zoom, previous * zoomTarget);
}

void FollowCamera::SetFollow() {
  if (targetObj) state = CamStates::follow;
}

void FollowCamera::SetDrag() {
  // Following takes priority over dragging: SetStop has to end the follow before a drag can begin.
  if (state != CamStates::follow) state = CamStates::drag;
}

void FollowCamera::StopDrag() {
  if (state == CamStates::drag) state = CamStates::stop;
}

void FollowCamera::SetStop() { state = CamStates::stop; }

void FollowCamera::start() {
  offset = engine::Vec3::zero();
  // Must come before the zoom fields are copied, because it computes zoom.
  SetViewSize();
  zoomPrev = zoomTarget = zoom;
}

void FollowCamera::SetViewSize() {
  engine::Camera* cam = camera();
  if (cam == nullptr) return;
  SetBoundsToBg(bgBounds.get());
  zoom = cam->orthographicSize;
  if (const engine::SpriteRenderer* ground = bgBounds.get()) {
    const engine::Rect r = ground->bounds();
    const float w = r.width, h = r.height;
    if (w > 0 && h > 0) {
      const float sw = static_cast<float>(engine::Screen::width());
      const float sh = static_cast<float>(engine::Screen::height());
      const float e = h >= w ? sw / sh : sh / sw;
      const float c = w / h;
      const float a = (c <= e ? c / e : 1.0f) * std::min(w, h) * 0.5f;
      // Averages the camera's own size with half the ground's shorter side. Ground of 20 by 10 on
      // a 1600 by 900 screen gives c = 2, e = 0.5625 and a = 5, so a camera size of 7 becomes 6.
      if (c > e) zoom = (a + cam->orthographicSize) / 2;
    }
  }
  cam->orthographicSize = zoom;
  camSize = {zoom * cam->aspect(), zoom};
}

void FollowCamera::lateUpdate() { Step(engine::Time::deltaTime()); }

void FollowCamera::Step(float dt) {
  engine::Camera* cam = camera();
  if (cam == nullptr) return;
  engine::Transform& t = transform();
  const engine::GameObject* target = targetObj.get();
  if (state == CamStates::follow) {
    if (target != nullptr) {
      const engine::Vec3 goal = target->transform().position() + offset;
      // speed is the velocity that smoothDamp carries from frame to frame; resetting it would make
      // the glide start again from rest.
      t.setPosition(engine::mathf::smoothDamp(t.position(), goal, speed, speedTime, dt));
    }
    ZoomStep(*cam, dt);
  } else if (state == CamStates::drag && target != nullptr) {
    const engine::Vec3 pointer = InputControl::ScreenToWorld(InputControl::swipeNow);
    engine::Vec3 goal = target->transform().position() - pointer;
    goal.z = 0;
    // Closes half of the remaining gap per frame, whatever dt is.
    t.setPosition(engine::Vec3::lerpUnclamped(t.position(), goal, 0.5f));
  }
  // Runs in the stop state too, so a resting camera is still held inside the bounds.
  Clamp(*cam);
}

void FollowCamera::ZoomStep(engine::Camera& cam, float dt) {
  if (cam.orthographicSize == zoomTarget) return;
  if (zoomTarget > zoom) zoomTarget = zoom;
  camSize = {cam.orthographicSize * cam.aspect(), cam.orthographicSize};
  // A frame of 0.02 seconds closes 4 % of the gap; one of half a second or more lands on the
  // target zoom at once.
  const float fraction = engine::mathf::clamp(2 * dt, 0.0f, 1.0f);
  cam.orthographicSize += (zoomTarget - cam.orthographicSize) * fraction;
}

void FollowCamera::Clamp(engine::Camera&) {
  const Edges add = BoundsOffset();
  // The limits apply to the view's centre, so half its width is taken off each side: edges at -10
  // and 10 with camSize.x 4 allow -6 to 6.
  const float left = bounds[0] + add[0] + camSize.x, right = bounds[1] + add[1] - camSize.x;
  const float bottom = bounds[2] + add[2] + camSize.y, top = bounds[3] + add[3] - camSize.y;
  engine::Vec3 p = transform().position();
  // The lower limit is applied last: a view wider than the area sits on its left or bottom edge.
  p.x = std::max(std::min(p.x, right), left);
  p.y = std::max(std::min(p.y, top), bottom);
  p.z = 0;
  transform().setPosition(p);
}

}  // namespace pondaro
