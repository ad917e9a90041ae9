#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/ItemObj.h"
#include "game/farm/DecoClass.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/UpgradableControl.h"

namespace pondaro {

class DropItemControl;

// A bin that turns produce into coins: each drop at once, a batch of its wanted item after a short
// wait, or a batch taken for delivery and paid once the farm's reload period has passed.
class ExchangeObj : public DecoClass {
 public:
  static constexpr const char* kIdCounterKey = "ExchangeBinIds";
  // Ids below it are authored on the farm's own bins; drawn ids follow it.
  static constexpr int kFirstDrawnId = 1000;
  static constexpr float kCloseDelay = 1;
  static constexpr float kSaleStep = 0.4f;
  static constexpr float kIntakeStep = 0.2f;

  std::string exchangeName;
  int minValue = 0;
  int maxValue = 0;
  int itemMin = 0;
  int extraValue = 0;
  float sellWait = 0;
  bool close = false;
  engine::Ref<engine::Text> textDisplay;
  engine::Ref<engine::Animator> anim;
  engine::Ref<ObjectPileUp> pile;
  engine::Ref<engine::GameObject> display;
  engine::Ref<engine::SpriteRenderer> iconDisplay;
  engine::Ref<UpgradableControl> upgradeObj;
  std::vector<engine::AssetRef<ItemObj>> getItems;
  engine::AssetRef<ItemObj> getItem;
  int reward = 0;
  // Keeps the delivery state of bins made from the same template apart; 0 until one is given.
  int binId = 0;

  template <class V>
  void fields(V& v) {
    DecoClass::fields(v);
    v("exchangeName", exchangeName);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("itemMin", itemMin);
    v("extraValue", extraValue);
    v("sellWait", sellWait);
    v("textDisplay", textDisplay);
    v("anim", anim);
    v("pile", pile);
    v("display", display);
    v("iconDisplay", iconDisplay);
    v("upgradeObj", upgradeObj);
    v("getItems", getItems);
    v("binId", binId);
  }

  virtual void SetDisplayText();
  virtual void CheckItem(DropItemControl* newItem);
  virtual void Exchange(int amount, engine::Vec3 pos);

  void GetData();
  void ResetExchange();
  void TriggerExchange();
  void SetReward();
  void GetReward();
  void ClearData();
  void CloseBin();
  void DisplayPos();
  // extraValue boosted by 15 % per level of the building, cut toward zero.
  int BatchBonus() const;
  bool Delivering() const { return sellWait < 0; }
  std::string ValueKey() const { return KeyBase() + "_value"; }
  std::string WaitKey() const { return KeyBase() + "_wait"; }

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;

  // texts [name], integers [flip, x * 100, y * 100, value, binId].
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;

  void onTriggerEnter(const engine::Contact& contact) override;
  void onTriggerExit(const engine::Contact& contact) override;
  void onCollisionEnter(const engine::Contact& contact) override;

 protected:
  void FirstActive() override;
  int PileCount() const;
  // The sale's price of a drop: limited to minValue ... maxValue unless both are 0.
  int Price(int dropValue) const;
  void Woobble();
  void StartSale();

 private:
  engine::Routine ExchangeItems();
  engine::Routine RewardItems();
  std::string KeyBase() const;
  void EnsureId();
  void TakeOverNameKeys();
  void OfferPile(ObjectPileUp& carried);
  void ReturnLateDrops();
  void SellNow(DropItemControl& drop, int& total);
  static void Kill(DropItemControl& drop);
  static bool SensedByArea(const engine::Contact& contact);
  bool started_ = false;
};

}  // namespace pondaro
