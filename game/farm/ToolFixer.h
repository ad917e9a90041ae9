#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"
#include "game/farm/UpgradableControl.h"

namespace pondaro {

// A well or a bench: the farmer's tool touching it gets its strength back, a few times per tool
// change, more per use the higher its building stands.
class ToolFixer : public engine::Component {
 public:
  static constexpr int kUses = 3;

  engine::Ref<UpgradableControl> upgraded;
  int usesNow = kUses;
  float fillAmount = 0;
  ToolClass::tools toolType = ToolClass::tools::non;
  engine::Ref<engine::GameObject> display;

  template <class V>
  void fields(V& v) {
    v("upgraded", upgraded);
    v("usesNow", usesNow);
    v("fillAmount", fillAmount);
    v("toolType", toolType);
    v("display", display);
  }

  void SetUses();
  void ResetToolDecay(ToolClass* tool);
  void ToogleDisplay(bool check);

  void onTriggerEnter(const engine::Contact& contact) override;

 protected:
  void start() override;

 private:
  void Effects(const ToolClass& tool);
};

}  // namespace pondaro
