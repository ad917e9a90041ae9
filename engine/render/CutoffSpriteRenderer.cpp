#include "engine/render/CutoffSpriteRenderer.h"

#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteImage.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CutoffSpriteRenderer, "CutoffSpriteRenderer") {}

void CutoffSpriteRenderer::onEnable() { registerDrawable(world()); }
void CutoffSpriteRenderer::onDisable() { unregisterDrawable(world()); }

void CutoffSpriteRenderer::collect(RenderQueue& queue) {
  const auto sp = sprite.shared();
  const Material* m = material.get();
  if (!sp || m == nullptr || color.a <= 0) return;
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Vec3 s = t.lossyScale();
  const Vec2 size{sp->size().x * std::abs(s.x), sp->size().y * std::abs(s.y)};
  const Rect r(p.x - sp->pivot().x * size.x, p.y - sp->pivot().y * size.y, size.x, size.y);
  if (!mesh_.Build(r, sp->uvRect(), color, *m, pattern, columns, rows)) return;
  // Floors are large and soft: the picture's natural resolution serves.
  queue.submitMesh(mesh_.vertices(), mesh_.indices(), sortingLayerId(sortingLayer), order, p.z,
                   sp->image());
}

}  // namespace engine
