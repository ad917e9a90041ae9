/*
 * Keeps an interface element over a world object by projecting the object's position, plus an
 * offset, to the screen each late update.
 */
#include "game/screens/ScreenAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pondaro {

void ScreenAnchor::lateUpdate() {
  auto* rect = getComponent<engine::RectTransform>();
  const engine::Camera* camera = engine::Camera::main();
  const engine::GameObject* over = target.get();
  if (rect == nullptr || camera == nullptr || over == nullptr) return;
  const engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  // A scale of zero or less can't be divided by, so the element stays where it was.
  if (scale <= 0) return;
  const engine::Vec3 screen = camera->worldToScreen(over->transform().position() + offset);
  // Converts pixels to canvas units: 600 pixels at scale 2 become 300.
  rect->anchoredPosition = {screen.x / scale, screen.y / scale};
}

ENGINE_REGISTER_COMPONENT(ScreenAnchor, "ScreenAnchor") {}

}  // namespace pondaro
