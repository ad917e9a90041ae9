/*
 * Draws one screen quad through the material's cut-off mask, in plain colour when no sprite image
 * is there. Without a RectTransform or a material, or at zero opacity, it draws nothing.
 */
#include "engine/ui/CutoffImage.h"

#include "engine/render/RenderQueue.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CutoffImage, "CutoffImage") {}

void CutoffImage::draw(UiDrawContext& context) {
  RectTransform* rt = rectTransform();
  const Material* m = material.get();
  if (rt == nullptr || m == nullptr) return;
  Color shade = color * tint;
  shade.a *= context.alpha;
  if (shade.a <= 0) return;
  std::shared_ptr<const SpriteImage> image;
  Rect uv(0, 0, 1, 1);
  if (auto sp = sprite.shared(); sp && sp->image()) {
    image = sp->image();
    uv = sp->uvRect();
  }
  Vec2 corners[4];
  screenCorners(rt->rect(), corners);
  // The mask is queue state, so it is cleared after the quad to keep it off later submissions.
  context.queue.setMask(m->cutoffMask({.pattern = pattern, .columns = columns, .rows = rows}));
  context.queue.submitScreenQuad(corners, shade, image, uv);
  context.queue.clearMask();
}

}  // namespace engine
