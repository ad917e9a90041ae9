#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IStoreable.h"
#include "game/core/SellItem.h"
#include "game/farm/ShapeController.h"
#include "game/screens/GenericUIDisplay.h"

namespace pondaro {

// A locked plot of land: while the farmer stands on it, coins drain into it one by one, faster and
// faster; once its price is paid, the objects it holds are placed on the farm and it is gone.
class UnlockAreaControl : public engine::Component, public IStoreable {
 public:
  static constexpr const char* kCostLabel = "CostNow";

  engine::Ref<GenericUIDisplay> display;
  // The outline; its first shape's drawing is tinted with `areaColor`, whose alpha is animated.
  engine::Ref<ShapeController> shapeArea;
  // Its children, named after templates, stand for the objects to place.
  engine::Ref<engine::GameObject> objArea;
  engine::Color areaColor{1, 1, 1, 0};
  // `price` coins still to pay in `currency`; negative once unlocked.
  SellItem coins;
  // The player level required.
  int level = 0;

  static int payOutNow;
  static float time;
  static engine::Ref<engine::GameObject> spawnObj;

  template <class V>
  void fields(V& v) {
    v("display", display);
    v("shapeArea", shapeArea);
    v("objArea", objArea);
    v("areaColor", areaColor);
    v("coins", coins);
    v("level", level);
  }

  void Paying();
  void Unlock();
  void Spawn();
  void DisableObj();
  void Display();

  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override {}

  // The player's level as the level display keeps it; without a display, the stored level.
  static int PlayerLevel();

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter(const engine::Contact& contact) override;
  void onTriggerExit(const engine::Contact& contact) override;

 private:
  bool SignShown() const;
  // The drawing of the outline's first shape, if any.
  engine::LineRenderer* Outline() const;
  void Tint(float alpha);
  void SetCost(const std::string& text);
  void Refresh();
};

}  // namespace pondaro
