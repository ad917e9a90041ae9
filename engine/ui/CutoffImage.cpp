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
  if (!mesh_.Build(rt->rect(), uv, shade, *m, pattern, columns, rows)) return;
  // The grid is built in the rectangle's space; the queue takes screen pixels.
  std::vector<DrawVertex>& vertices = mesh_.vertices();
  const Transform& t = transform();
  for (DrawVertex& v : vertices) v.position = t.transformPoint(v.position).xy();
  context.queue.submitScreenMesh(vertices, mesh_.indices(), image);
}

}  // namespace engine
