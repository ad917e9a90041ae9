#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimatedTarget.h"
#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteSheet;

// Draws a sprite at its object's world placement, tinted by `color`. Mirroring comes from a
// negative scale or the flip flags; sorting from the named layer and the order inside it, and from
// the nearest SortingGroup above it.
class SpriteRenderer : public Component, public Drawable, public AnimatedTarget {
 public:
  template <class V>
  void fields(V& v) {
    v("sprite", sprite_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
    v("sortingLayer", sortingLayerName_);
    v("order", order_);
    v("sheet", sheet_);
    v("material", material_);
  }

  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const AssetRef<Sprite>& sprite() const { return sprite_; }
  void setSprite(AssetRef<Sprite> sprite);
  void setSprite(std::shared_ptr<Sprite> sprite);
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float opacity() const { return color_.a; }
  void setOpacity(float a) { color_.a = a; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool v);
  bool flipY() const { return flipY_; }
  void setFlipY(bool v);

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void setSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingLayer() const;
  void setSortingLayer(int id);
  int order() const { return order_; }
  void setOrder(int order) { order_ = order; }
  // The sheet that animated sprite names refer to (may be empty: then names are resource paths).
  void setSheet(AssetRef<SpriteSheet> sheet);

  // This renderer's own material: its floats set the cut-off shader ("_Cutoff", "_Smoothing").
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // The world rectangle the sprite covers now (axis-aligned bounds).
  Rect bounds() const;

  void collect(RenderQueue& queue) override;
  std::optional<Rect> worldBounds() const override { return bounds(); }

  Color animatedColor() const override { return color_; }
  void setAnimatedColor(const Color& c) override { color_ = c; }
  void setAnimatedSprite(std::string_view sprite) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  AssetRef<Sprite> sprite_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  std::string sortingLayerName_ = "Default";
  int order_ = 0;
  AssetRef<SpriteSheet> sheet_;
  Material material_;
  // The id of the layer name last looked up.
  mutable std::string cachedLayerName_;
  mutable int cachedLayer_ = 0;
};

}  // namespace engine
