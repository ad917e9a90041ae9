#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace pondaro {

// An authored name, picture and colour of a popup.
struct ImgDisplay {
  std::string name;
  engine::AssetRef<engine::Sprite> pic;
  engine::Color color{1, 1, 1, 1};

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("pic", pic);
    v("color", color);
  }
};

}  // namespace pondaro
