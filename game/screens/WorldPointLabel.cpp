/*
 * Projects the target's position plus offset through the main camera in each lateUpdate and moves
 * the element's anchors there.
 */
#include "game/screens/WorldPointLabel.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace pondaro {

void WorldPointLabel::lateUpdate() {
  const engine::GameObject* point = target.get();
  const engine::Camera* camera = engine::Camera::main();
  auto* rect = getComponent<engine::RectTransform>();
  if (point == nullptr || camera == nullptr || rect == nullptr) return;
  const engine::Vec2 at = camera->worldToViewport(point->transform().position() + offset);
  // Both anchors get the same value, so they mark a single point and not a span.
  rect->anchorMin = at;
  rect->anchorMax = at;
}

ENGINE_REGISTER_COMPONENT(WorldPointLabel, "WorldPointLabel") {}

}  // namespace pondaro
