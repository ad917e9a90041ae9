#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace pondaro {

// Variety for authored scenery: picks sprites from a sheet, mirrors at random and depth-sorts,
// once when first active; then it removes itself and leaves the results in place. Its sort cuts
// toward zero, unlike the sprite sorter's rounding.
class RandomSprite : public engine::Component {
 public:
  bool flip = false;
  bool sort = false;
  bool randomize = false;
  bool childDig = false;
  std::vector<engine::Ref<engine::GameObject>> sortableObj;
  std::vector<engine::Ref<engine::SpriteRenderer>> renders;
  std::vector<engine::AssetRef<engine::Sprite>> spriteSheet;

  template <class V>
  void fields(V& v) {
    v("flip", flip);
    v("sort", sort);
    v("randomize", randomize);
    v("childDig", childDig);
    v("sortableObj", sortableObj);
    v("renders", renders);
    v("spriteSheet", spriteSheet);
  }

  void Sort();
  void RandomSprites();
  // Authoring: collect the children of `transformCheck` (nested ones with childDig).
  void AddObjects(engine::Transform* transformCheck);
  void AddRenders(engine::Transform* transformCheck);

  // -100 y cut toward zero.
  static int TruncatedOrder(float y);

 protected:
  void start() override;

 private:
  void Vary(engine::SpriteRenderer& sprite);
  void Pick(engine::SpriteRenderer& sprite);
  void MaybeMirror(engine::SpriteRenderer& sprite);
  void Collect(engine::Transform& parent, std::vector<engine::Transform*>& out) const;
};

}  // namespace pondaro
