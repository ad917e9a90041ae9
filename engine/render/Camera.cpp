/*
 * Converts between world units and Screen pixels for an orthographic view, and picks the main
 * camera of the current world. Cameras are listed per world while enabled, and main() searches
 * that list. The conversions share one scale, pixelsPerUnit(), and put the object's position at
 * the centre of the Screen.
 */
#include "engine/render/Camera.h"

#include <limits>

#include "engine/platform/Screen.h"
#include "engine/render/WorldList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera") {}

Camera* Camera::main() {
  World* world = World::current();
  if (world == nullptr) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : WorldList<Camera>::of(*world)) {
    if (c->gameObject().compareTag("MainCamera")) return c;
    // The strict comparison keeps the camera listed first when depths are equal.
    if (best == nullptr || c->depth < best->depth) best = c;
  }
  return best;
}

Camera::~Camera() { WorldList<Camera>::removeEverywhere(this); }

void Camera::onEnable() { WorldList<Camera>::add(world(), this); }
void Camera::onDisable() { WorldList<Camera>::remove(world(), this); }

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::pixelsPerUnit() const {
  const float size = orthographicSize > 0 ? orthographicSize : std::numeric_limits<float>::min();
  // The size is half the height, hence the doubling: 960 pixels at size 5 give 96 pixels per unit.
  return static_cast<float>(Screen::height()) / (2 * size);
}

// With the eye at the origin, 540 × 960 pixels and size 5, the point (1, 2) lands on (366, 672).
Vec3 Camera::worldToScreen(const Vec3& world) const {
  const Vec3 eye = transform().position();
  const float ppu = pixelsPerUnit();
  return {(world.x - eye.x) * ppu + Screen::width() * 0.5f,
          (world.y - eye.y) * ppu + Screen::height() * 0.5f, world.z - eye.z};
}

Vec3 Camera::screenToWorld(const Vec3& screen) const {
  const Vec3 eye = transform().position();
  const float ppu = pixelsPerUnit();
  return {(screen.x - Screen::width() * 0.5f) / ppu + eye.x,
          (screen.y - Screen::height() * 0.5f) / ppu + eye.y, eye.z + screen.z};
}

Vec2 Camera::worldToViewport(const Vec3& world) const {
  const Vec3 s = worldToScreen(world);
  return {s.x / Screen::width(), s.y / Screen::height()};
}

Rect Camera::viewRect() const {
  const Vec3 eye = transform().position();
  const float h = orthographicSize, w = orthographicSize * aspect();
  // At size 5 and 540 × 960 this is 5.625 wide and 10 high.
  return {eye.x - w, eye.y - h, 2 * w, 2 * h};
}

}  // namespace engine
