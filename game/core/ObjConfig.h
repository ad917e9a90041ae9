#pragma once

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IStoreable.h"

namespace pondaro {

// How one part of a building or a look is shown: where, whether, with which sprite and colour.
// It is not saved itself; the save operations are programming errors.
struct ObjConfig : public IStoreable {
  engine::Ref<engine::GameObject> obj;
  engine::Vec2 pos;
  bool enable = false;
  engine::AssetRef<engine::Sprite> sprite;
  engine::Color sColor{1, 1, 1, 1};

  template <class V>
  void fields(V& v) {
    v("obj", obj);
    v("pos", pos);
    v("enable", enable);
    v("sprite", sprite);
    v("sColor", sColor);
  }

  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override;
};

}  // namespace pondaro
