#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/EnumNames.h"
#include "engine/physics/Contact.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ICollidable.h"
#include "game/core/IItem.h"
#include "game/core/IStoreable.h"

namespace pondaro {

class CropClass;
class ItemObj;
class ToolClass;

// One square of farm soil and its crop cycle: grass is cut, the soil plowed, a seed planted and
// watered until it is ripe, and the ripe crop harvested into a drop. Crops grow only when watered;
// the farm update dries watered soil and lets grass return on empty soil.
class CropControl : public engine::Component, public ICollidable, public IItem, public IStoreable {
 public:
  enum class states { non, grass, dirt, plow, crop, damp, harvest };

  // Crop definition indices the game relies on: nothing planted, grass, and the crop an old save
  // meant by index 0.
  static constexpr int kNoCrop = 0;
  static constexpr int kGrassCrop = 4;
  static constexpr int kWheatCrop = 5;

  int prefabId = 0;
  int cropId = 0;
  int growth = 0;
  states state = states::non;
  engine::Ref<engine::GameObject> dirt;
  engine::Ref<engine::GameObject> damp;
  engine::Ref<engine::GameObject> grass;
  engine::Ref<engine::GameObject> crop;
  engine::Ref<engine::Animator> anim;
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
    v("anim", anim);
    v("sortSprite", sortSprite);
    v("cropSprite", cropSprite);
    v("toolBool", toolBool);
  }

  // Applies a tool to the plot; whether anything happened. Only the selected tool wears.
  bool ChangeState(ToolClass* tool);
  void CheckGrass();
  void Plow();
  // Plants the selected seed and uses one of it up.
  void PlantCrop();
  // Plants a given seed without using up a selected one (seed bags).
  void PlantCrop(ItemObj* seed);
  void WaterCrop();
  void HarmCrop();
  void YieldCrop();
  void Fertilize(int value);
  void YieldSeed();

  void SetUp();
  void SetVisualDisplays();
  // The stage sprite of the plot's crop for its growth, or nothing without a crop definition.
  void SetCropSprite();
  // The plot's crop definition, or null.
  CropClass* Crop() const;
  // The number of growth stages of the plot's crop (0 without one).
  int Stages() const;
  // The number of growth stages of a crop definition by index (0 for none).
  static int StagesOf(int id);

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  engine::Transform* GetTransform() override { return &transform(); }

  // The seed item's id of a growing crop; -1 (no item) in every other state.
  int ReturnId() override;
  void ItemAction() override;
  engine::Vec3 ReturnPos() override { return transform().position(); }

  // texts ["Crop"], integers [prefabId, state, cropId, growth, x * 100, y * 100].
  StoreDataClass ReturnData() override;
  // A record with a state, crop, growth or position out of its domain loads as a plowed empty plot
  // where the template put it.
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override;

  void onTriggerEnter(const engine::Contact& contact) override;

 protected:
  void awake() override;
  void start() override;

 private:
  void Trigger(const std::string& name);
  void SpawnDrop(ItemObj* item);
  bool Planted() const;
  // Takes a record of six values when every one lies in its domain (one log line when not).
  bool ApplyRecord(const StoreDataClass& storeData);
  // The row of the tool table for this tool and state; false when none matched.
  bool ApplyTool(ToolClass* tool);
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::CropControl::states, "non", "grass", "dirt", "plow", "crop", "damp",
                  "harvest");
