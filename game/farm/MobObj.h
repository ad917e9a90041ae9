#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Body.h"
#include "engine/physics/Contact.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/BodyMover.h"
#include "game/core/ICollidable.h"
#include "game/core/IItem.h"
#include "game/core/IStoreable.h"
#include "game/core/ItemObj.h"
#include "game/core/SelectableClass.h"
#include "game/farm/MultiVisualConfig.h"

namespace pondaro {

// A farm animal (a duck): it waits and takes short walks, wants one food at a time, eats it when
// it touches it and leaves a drop a second later; filling up pays experience and love. Saved with
// the farm; each farm update makes it hungry again.
class MobObj : public engine::Component,
               public IStoreable,
               public ICollidable,
               public SelectableClass {
 public:
  enum class mobStates { Non, Idle, Walk, Run, Eat, Poop, Sleep, Dead };

  // Walking steps at this rate whatever the display's rate, so `speed` is per 1/60 s.
  static constexpr float kWalkTick = 1.0f / 60.0f;
  static constexpr float kArriveDistance = 0.15f;
  static constexpr float kGiveDelay = 1.0f;

  std::string prefabName;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SortingGroup> sort;
  engine::Ref<engine::Body> rigi;
  engine::Ref<MultiVisualConfig> visConfig;
  int configNow = 0;
  float growthNow = 0;
  int maxGrowth = 0;
  float rndGrowth = 1;
  int lifeNow = 0;
  int maxLife = 0;
  float waitTime = 3;
  float targetDist = 1;
  float speed = 0.02f;
  mobStates state = mobStates::Idle;
  std::string sfx;
  int maxConfig = 0;
  std::vector<int> configs;
  std::vector<std::string> parts;
  std::vector<engine::AssetRef<ItemObj>> getItems;
  std::vector<engine::AssetRef<ItemObj>> giveItems;
  engine::Ref<engine::SpriteRenderer> getItemDisplay;
  // Pops the wanted-food bubble in and out on the "Display" flag.
  engine::Ref<engine::Animator> displayAnim;
  engine::AssetRef<engine::Sprite> icon;
  engine::Vec3 target;
  float waitNow = 0;
  int hintHandTime = 20;

  template <class V>
  void fields(V& v) {
    v("prefabName", prefabName);
    v("anim", anim);
    v("sort", sort);
    v("rigi", rigi);
    v("configNow", configNow);
    v("growthNow", growthNow);
    v("maxGrowth", maxGrowth);
    v("rndGrowth", rndGrowth);
    v("lifeNow", lifeNow);
    v("maxLife", maxLife);
    v("waitTime", waitTime);
    v("targetDist", targetDist);
    v("speed", speed);
    v("state", state);
    v("sfx", sfx);
    v("maxConfig", maxConfig);
    v("configs", configs);
    v("parts", parts);
    v("getItems", getItems);
    v("giveItems", giveItems);
    v("getItemDisplay", getItemDisplay);
    v("displayAnim", displayAnim);
    v("icon", icon);
    v("hintHandTime", hintHandTime);
  }

  ItemObj* getItem() const { return getItem_.get(); }
  ItemObj* giveItem() const { return giveItem_.get(); }

  void CheckState();
  void ItemGet(IItem* item);
  void GiveItem();
  void ResetGetItem();
  void ResetGiveItem();
  void Birth();
  void SetUpConfigs();
  std::string TypeCheck(const std::string& checkTxt) const;
  void ToggleDisplay(bool check);
  // Whether the wanted-food bubble is shown (the "Display" flag).
  bool DisplayShown() const { return displayShown_; }
  // A name as the egg's "/"-joined spawn data and the name field keep it: without "/".
  static std::string CleanName(const std::string& name);
  // Owning an animal of a grade unlocks that grade's item.
  void UnlockAnimal();

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().tag() + "/" + prefabName; }
  engine::AssetRef<engine::Sprite> Icon() override { return icon; }
  engine::Transform* GetTransform() override { return &transform(); }
  void Selected(engine::GameObject* obj) override;
  void SetHintHand() override;

  // texts [prefabName, name], integers [configNow, maxLife, maxGrowth, x * 100, y * 100,
  // growthNow * 10, lifeNow, rndGrowth * 10, speed * 10, the part variants..., 0].
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& data) override;
  void callUpdate() override;

  void onTriggerEnter(const engine::Contact& contact) override;
  void onCollisionEnter(const engine::Contact& contact) override;
  void onCollisionStay(const engine::Contact& contact) override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

 protected:
  void start() override;
  void update() override;

 private:
  void SetTarget();
  void Walk();
  void Face();
  void MoveBodyTo(engine::Vec2 p);
  engine::Vec2 BodyPosition() const;
  void StopBody();
  void SlowBody();
  void SetFlag(const std::string& flag, bool on);
  void Trigger(const std::string& name);
  void ScheduleCheck(float delay);
  void AttachLoopHearts();
  void SpawnProduct();
  // Brings loaded values inside their ranges; true when one was outside.
  bool ClampLoaded();

  engine::AssetRef<ItemObj> getItem_;
  engine::AssetRef<ItemObj> giveItem_;
  bool displayShown_ = false;
  bool visible_ = false;
  float walkClock_ = 0;
  BodyMover mover_;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::MobObj::mobStates, "Non", "Idle", "Walk", "Run", "Eat", "Poop", "Sleep",
                  "Dead");
