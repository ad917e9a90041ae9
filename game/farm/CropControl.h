#pragma once

#include <string>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ICollidable.h"
#include "game/core/IStoreable.h"

namespace pondaro {

// One square of farm soil. This minimal version loads the crop list, keeps the plot's state, shows
// its soil layers and is saved with the farm; acting on it only logs the call, until the crops
// land.
class CropControl : public engine::Component, public ICollidable, public IStoreable {
 public:
  enum class states { non, grass, dirt, plow, crop, damp, harvest };

  int prefabId = 0;
  int cropId = 0;
  int growth = 0;
  states state = states::non;
  engine::Ref<engine::GameObject> dirt;
  engine::Ref<engine::GameObject> damp;
  engine::Ref<engine::GameObject> grass;
  engine::Ref<engine::GameObject> crop;
  std::vector<engine::Ref<engine::SpriteRenderer>> sortSprite;
  engine::Ref<engine::SpriteRenderer> cropSprite;
  bool toolBool = false;

  template <class V>
  void fields(V& v) {
    v("prefabId", prefabId);
    v("cropId", cropId);
    v("growth", growth);
    v("state", state);
    v("dirt", dirt);
    v("damp", damp);
    v("grass", grass);
    v("crop", crop);
    v("sortSprite", sortSprite);
    v("cropSprite", cropSprite);
    v("toolBool", toolBool);
  }

  void SetUp();
  void SetVisualDisplays();
  // The stage sprite of the plot's crop for its growth, or nothing without a crop definition.
  void SetCropSprite();

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  engine::Transform* GetTransform() override { return &transform(); }

  // texts ["Crop"], integers [prefabId, state, cropId, growth, x * 100, y * 100].
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::CropControl::states, "non", "grass", "dirt", "plow", "crop", "damp",
                  "harvest");
