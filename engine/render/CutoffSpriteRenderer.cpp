/*
 * Submits one sprite per collect() call, with the cut-off mask of its material set on the queue
 * around it.
 */
#include "engine/render/CutoffSpriteRenderer.h"

#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteImage.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CutoffSpriteRenderer, "CutoffSpriteRenderer") {}

// No placement is passed and worldBounds() is not overridden, so this drawable counts as unbounded
// and is asked whatever the view.
void CutoffSpriteRenderer::onEnable() { registerDrawable(world()); }
void CutoffSpriteRenderer::onDisable() { unregisterDrawable(world()); }

void CutoffSpriteRenderer::collect(RenderQueue& queue) {
  const Material* m = material.get();
  SpriteDrawRequest r;
  r.sprite = sprite.shared();
  if (!r.sprite || m == nullptr || color.a <= 0) return;
  const Vec3 p = transform().position();
  const Vec3 s = transform().lossyScale();
  r.position = p.xy();
  r.depth = p.z;
  // A negative scale gives the same size as a positive one; it does not mirror the picture.
  r.scale = {std::abs(s.x), std::abs(s.y)};
  r.color = color;
  r.sortingLayer = sortingLayerId(sortingLayer);
  r.order = order;
  // The mask is state of the queue, not part of the request, so it must be set before the submit
  // and cleared after it.
  queue.setMask(m->cutoffMask({.pattern = pattern, .columns = columns, .rows = rows}));
  queue.submitSprite(r);
  queue.clearMask();
}

}  // namespace engine
