#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolClass.h"

namespace pondaro {

// The tool in the farmer's hand with its strength bar. A broken tool shows a countdown after
// which every tool is repaired; the repair ad mends the current one at once.
class ToolSelector : public engine::Component {
 public:
  static constexpr const char* kRepairKey = "Tools";
  static constexpr int kRepairMinutes = 30;

  // The first one created.
  static engine::Ref<ToolSelector> main;
  static ToolClass* currentTool;

  engine::Ref<engine::Image> toolIcon;
  engine::Ref<engine::Image> toolFill;
  engine::Ref<engine::Text> toolNameTxt;
  engine::Ref<engine::GameObject> adObj;
  // In authored order; entry 0 is held at start.
  std::vector<engine::AssetRef<ToolClass>> tools;
  // Left until every tool is repaired.
  engine::TimeSpan time;

  template <class V>
  void fields(V& v) {
    v("toolIcon", toolIcon);
    v("toolFill", toolFill);
    v("toolNameTxt", toolNameTxt);
    v("adObj", adObj);
    v("tools", tools);
  }

  void SetTool(ToolClass* newTool);
  void NextTool();
  void SetTools();
  void AdShow(bool onOff);
  void TimeCounter();
  void RepairAllTools();
  void RepairTool();
  void SetTimeTxt();
  void ToolStrength();

  // The shown name of a tool: its asset name, or "?".
  static std::string ToolName(const ToolClass* tool);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void RefreshDisplay();
  static float Fill(const ToolClass* tool);
};

}  // namespace pondaro
