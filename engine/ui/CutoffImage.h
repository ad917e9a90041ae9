#pragma once

#include "engine/content/AssetRef.h"
#include "engine/render/CutoffMask.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An interface image shaded by a cut-off material that others may share, in the pattern and grid
// given here: screen wipes cover and uncover the screen by moving the material's "_Cutoff".
class CutoffImage : public Graphic {
 public:
  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("material", material);
    v("pattern", pattern);
    v("columns", columns);
    v("rows", rows);
  }

  AssetRef<Sprite> sprite;
  AssetRef<Material> material;
  CutoffPattern pattern = CutoffPattern::Radial;
  int columns = 24;
  int rows = 40;

  void draw(UiDrawContext& context) override;
};

}  // namespace engine
