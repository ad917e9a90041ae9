#pragma once

#include <memory>
#include <string>

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SpriteImage;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, "Simple", "Filled");
ENGINE_ENUM_NAMES(engine::FillMethod, "Horizontal", "Vertical", "Radial360");

namespace engine {

// A sprite (or a plain colour without one) stretched over its rectangle, optionally filled part
// way: horizontally or vertically from an origin edge, or radially around the centre from the top.
class Image : public Graphic {
 public:
  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("preserveAspect", preserveAspect);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("sheet", sheet);
    v("material", material);
  }

  AssetRef<Sprite> sprite;
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top, 1 right, 2 bottom, 3
  // left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Where animated sprite names are looked up (else they are resource paths).
  AssetRef<SpriteSheet> sheet;
  // Its floats set the cut-off shader ("_Cutoff", "_Smoothing"), as a screen wipe uses it.
  Material material;

  void setSprite(std::shared_ptr<Sprite> s);
  void draw(UiDrawContext& context) override;
  void setAnimatedSprite(std::string_view name) override;

 private:
  void drawRadial(UiDrawContext& context, const Rect& r, const Rect& uv,
                  const std::shared_ptr<const SpriteImage>& image, const Color& shade, float fill);
};

}  // namespace engine
