#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"

namespace pondaro {

// How one sprite object of a character looks in a visual configuration.
struct VisualConfig {
  std::string objName;
  // Index of the object in the character's object list.
  int objId = 0;
  engine::Vec2 pos;
  bool enable = false;
  engine::AssetRef<engine::Sprite> sprite;
  engine::Color sColor{1, 1, 1, 1};

  template <class V>
  void fields(V& v) {
    v("objName", objName);
    v("objId", objId);
    v("pos", pos);
    v("enable", enable);
    v("sprite", sprite);
    v("sColor", sColor);
  }
};

}  // namespace pondaro
