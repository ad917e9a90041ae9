#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ConfigList.h"
#include "game/farm/DecoClass.h"

namespace pondaro {

// A building that starts broken and is repaired, then upgraded level by level for coins; each
// level shows its own arrangement of the building's parts.
class UpgradableControl : public DecoClass {
 public:
  static constexpr const char* kKeyPrefix = "Upgrade";
  static constexpr const char* kPopup = "UpgradePopup";

  int currentconfig = 0;
  engine::Ref<engine::GameObject> display;
  engine::Ref<engine::GameObject> addObj;
  std::vector<ConfigList> configs;
  engine::Event<> OnUpgrade;
  int repairWait = 0;

  template <class V>
  void fields(V& v) {
    DecoClass::fields(v);
    v("currentconfig", currentconfig);
    v("display", display);
    v("addObj", addObj);
    v("configs", configs);
    v("repairWait", repairWait);
  }

  UpgradableControl() = default;
  // A copy starts with no listeners of its own.
  UpgradableControl(const UpgradableControl& other);

  void Upgrade();
  void ApplyConfig();
  void PrevNext(int step);
  bool HasNextLevel() const;
  // The cost of the next level, 0 at the top.
  int NextCost() const;
  // The batch boost of bins and the repair scale of fixers: the level reached.
  int Level() const { return currentconfig; }

  void SaveConfig();
  void UpdateConfig();
  void AddConfig();
  void AddObject();
  void CleanConfig();

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  // Only a finished building can be moved: none while a further level exists.
  engine::Transform* GetTransform() override;

  // texts [name], integers [flip, x * 100, y * 100, currentconfig, repairWait, value].
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override {}

 protected:
  void FirstActive() override;

 private:
  void RecordLevel(ConfigList& level) const;
  void ShowSign();
  void OfferUpgrade();
  void Celebrate();
};

}  // namespace pondaro
