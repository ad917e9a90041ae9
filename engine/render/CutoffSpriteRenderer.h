#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/render/CutoffMask.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

// A world sprite shaded by a cut-off material that several renderers may share (a floor that
// reveals more of itself as the material's "_Cutoff" grows), in the pattern and grid given here.
// Axis-aligned: the object's rotation is not applied.
class CutoffSpriteRenderer : public Component, public Drawable {
 public:
  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("material", material);
    v("pattern", pattern);
    v("columns", columns);
    v("rows", rows);
    v("sortingLayer", sortingLayer);
    v("order", order);
  }

  AssetRef<Sprite> sprite;
  Color color;
  AssetRef<Material> material;
  CutoffPattern pattern = CutoffPattern::Radial;
  int columns = 32;
  int rows = 32;
  std::string sortingLayer = "Default";
  int order = 0;

  void collect(RenderQueue& queue) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
