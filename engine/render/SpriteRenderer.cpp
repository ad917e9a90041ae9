/*
 * Turns the component's sprite, tint, flips and sorting fields into a draw request when collect()
 * runs, and works out the world rectangle the same sprite covers. Enabling registers it with its
 * world's drawables and disabling takes it off again. Sprite and flip setters end in
 * boundsChanged(), because both alter what bounds() returns. Animators come in by name through
 * setAnimatedSprite(), which ends in the same setters.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteSheet.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer") {}

void SpriteRenderer::setSprite(AssetRef<Sprite> sprite) {
  sprite_ = std::move(sprite);
  boundsChanged();
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
  setSprite(AssetRef<Sprite>(std::move(sprite), std::string()));
}

void SpriteRenderer::setFlipX(bool v) {
  flipX_ = v;
  boundsChanged();
}

void SpriteRenderer::setFlipY(bool v) {
  flipY_ = v;
  boundsChanged();
}

int SpriteRenderer::sortingLayer() const {
  // Comparing names here means that code writing sortingLayerName_ directly, such as fields(), has
  // no cache to invalidate.
  if (cachedLayerName_ != sortingLayerName_) {
    cachedLayer_ = sortingLayerId(sortingLayerName_);
    cachedLayerName_ = sortingLayerName_;
  }
  return cachedLayer_;
}
void SpriteRenderer::setSortingLayer(int id) { sortingLayerName_ = engine::sortingLayerName(id); }
void SpriteRenderer::setSheet(AssetRef<SpriteSheet> sheet) { sheet_ = std::move(sheet); }

// Animators set their sprite every frame: the same one again changes nothing.
void SpriteRenderer::setAnimatedSprite(std::string_view name) {
  if (name.empty()) {
    if (!sprite_.empty()) setSprite(AssetRef<Sprite>());
    return;
  }
  if (SpriteSheet* sheet = sheet_.get()) {
    // Sheet sprites are compared by pointer, so a repeated name does not report changed bounds. A
    // name the sheet lacks falls through and is used as a resource path.
    if (auto s = sheet->find(name)) {
      if (s != sprite_.shared()) setSprite(std::move(s));
      return;
    }
  }
  if (sprite_.path() != name) setSprite(AssetRef<Sprite>(std::string(name)));
}

void SpriteRenderer::onEnable() { registerDrawable(world(), &transform()); }
void SpriteRenderer::onDisable() { unregisterDrawable(world()); }

void SpriteRenderer::collect(RenderQueue& queue) {
  if (color_.a <= 0) return;
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Vec3 s = t.lossyScale();
  SpriteDrawRequest r;
  r.sprite = sprite_.shared();
  if (!r.sprite) return;
  r.position = {p.x, p.y};
  r.depth = p.z;
  r.angle = t.angle();
  // A flip negates the scale, so it cancels a negative one: scale -2 with flipX_ gives 2.
  r.scale = {flipX_ ? -s.x : s.x, flipY_ ? -s.y : s.y};
  r.color = color_;
  r.sortingLayer = sortingLayer();
  r.order = order_;
  // Group and mask are state of the queue, not of the request: they must be set before
  // submitSprite() and cleared after it, or they would carry over to later submissions.
  queue.setGroup(SortingGroup::keyFor(gameObject()));
  if (const auto mask = material_.cutoff()) queue.setMask(*mask);
  queue.submitSprite(r);
  queue.clearMask();
  queue.clearGroup();
}

Rect SpriteRenderer::bounds() const {
  const Sprite* sprite = sprite_.get();
  const Vec3 p = transform().position();
  // With no sprite the result is a zero-size rectangle at the object, so worldBounds() still holds
  // a value.
  if (sprite == nullptr) return {p.x, p.y, 0, 0};
  const Vec2 size = sprite->size();
  const Vec2 pivot = sprite->pivot();
  const Vec3 s = transform().lossyScale();
  const Vec2 drawn{flipX_ ? -s.x : s.x, flipY_ ? -s.y : s.y};
  const float a = transform().angle() * 3.14159265358979f / 180.0f;
  const float c = std::cos(a), sn = std::sin(a);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  // Each unit corner is taken relative to the pivot, sized, mirrored, rotated and then moved. A
  // 2x1 sprite with a centred pivot, scale 1 and angle 90 has corners at x ±0.5 and y ±1, giving a
  // rectangle 1 wide and 2 high.
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    const Vec2 l{(corner.x - pivot.x) * size.x * drawn.x, (corner.y - pivot.y) * size.y * drawn.y};
    const Vec2 w{p.x + l.x * c - l.y * sn, p.y + l.x * sn + l.y * c};
    lo = Vec2::min(lo, w);
    hi = Vec2::max(hi, w);
  }
  return Rect::fromMinMax(lo, hi);
}

}  // namespace engine
