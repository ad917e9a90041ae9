/*
 * Holds the current tool, shows its picture, name and strength bar, and runs the countdown after
 * which the tools are repaired. SetTool is the path by which a tool change reaches the event hub,
 * the farmer and the display; NextTool and ToolButton go through it. The strength of a decaying
 * tool is kept in the amount of its item, written by storeStrength and read back by SetTools at
 * start unless a full repair is due.
 */
#include "game/screens/ToolSelector.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/persistence/TimeManager.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

engine::Ref<ToolSelector> ToolSelector::main;
ToolClass* ToolSelector::currentTool = nullptr;

namespace {

// Must equal the op name registered for TimeCounter below, since the repeat is set up by name.
constexpr const char* kCountdown = "TimeCounter";

// The item holds whole numbers, so the fraction is lost: 0.6 is stored as 0. Tools that do not
// decay are left alone.
void storeStrength(ToolClass& tool) {
  if (!tool.decay) return;
  if (ItemObj* item = tool.toolItem.get())
    item->amount = static_cast<int>(std::trunc(tool.strength));
}

}  // namespace

void ToolSelector::awake() {
  if (!main) main = this;
  currentTool = tools.empty() ? nullptr : tools.front().get();
}

void ToolSelector::onDestroy() {
  if (main.get() == this) main.reset();
}

void ToolSelector::start() {
  AdShow(false);
  SetTools();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onReloadData.add(this, &ToolSelector::RepairAllTools);
  }
  if (PlayerControl* farmer = GameManager::farmer.get()) farmer->SetTool(currentTool);
  // Read after SetTools, which may have repaired the tools and set a new date.
  time = TimeManager::GetSpan(kRepairKey);
  engine::log::info("Tools time: " + std::to_string(time.minutes()));
}

std::string ToolSelector::ToolName(const ToolClass* tool) {
  return tool != nullptr && !tool->name().empty() ? tool->name() : "?";
}

// A topStrength of 0 or less gives an empty bar and avoids a division by zero.
float ToolSelector::Fill(const ToolClass* tool) {
  if (tool == nullptr || tool->topStrength <= 0) return 0;
  return tool->strength / tool->topStrength;
}

void ToolSelector::RefreshDisplay() {
  const ToolClass* tool = currentTool;
  engine::AssetRef<engine::Sprite> picture;
  if (tool != nullptr) {
    const ItemObj* item = tool->toolItem.get();
    picture = item != nullptr && !item->icon.empty() ? item->icon : tool->toolSprite;
  }
  if (engine::Image* icon = toolIcon.get()) {
    icon->sprite = picture;
    icon->fillAmount = Fill(tool);
  }
  if (engine::Image* fill = toolFill.get()) fill->sprite = picture;
  if (engine::Text* label = toolNameTxt.get()) label->setText(ToolName(tool));
}

void ToolSelector::SetTool(ToolClass* newTool) {
  if (newTool == nullptr) return;
  // currentTool has to change before AdShow, whose countdown writes the label from it.
  currentTool = newTool;
  AdShow(newTool->strength <= 0);
  if (EventManager* hub = EventManager::main.get()) hub->ToolChange();
  if (PlayerControl* farmer = GameManager::farmer.get()) farmer->SetTool(newTool);
  RefreshDisplay();
  if (newTool->toolType == ToolClass::tools::water &&
      newTool->strength <= newTool->maxStrength / 2) {
    if (PopupClass* popup = MenuManager::GetMenu("Poop_Ad")) popup->HardOn();
  }
}

void ToolSelector::NextTool() {
  if (tools.empty()) return;
  // With 3 tools, index 2 goes on to 0; a current tool that is not in the list also leads to 0.
  const auto at = std::find_if(tools.begin(), tools.end(),
                               [](const auto& t) { return t.get() == currentTool; });
  const size_t next =
      at == tools.end() ? 0 : (static_cast<size_t>(at - tools.begin()) + 1) % tools.size();
  currentTool = tools[next].get();
  AdShow(currentTool != nullptr && currentTool->strength <= 0);
  SetTool(currentTool);
}

void ToolSelector::SetTools() {
  if (TimeManager::CheckDate(kRepairKey)) {
    RepairAllTools();
  } else {
    for (const auto& ref : tools) {
      ToolClass* tool = ref.get();
      const ItemObj* item = tool ? tool->toolItem.get() : nullptr;
      if (tool != nullptr && tool->decay && item != nullptr) tool->strength = item->amount;
    }
  }
  RefreshDisplay();
}

void ToolSelector::AdShow(bool onOff) {
  if (engine::GameObject* ad = adObj.get()) ad->setActive(onOff);
  // A time that is already running is kept, so changing tools does not restart the 30 minutes.
  if (onOff && time == engine::TimeSpan::zero())
    time = engine::TimeSpan::fromMinutes(kRepairMinutes);
  if (time == engine::TimeSpan::zero()) return;
  // The repeat comes first, so that a countdown ending in this tick cancels it and repairs once.
  cancelInvoke(kCountdown);
  invokeRepeating(kCountdown, 1, 1);
  // Called at once rather than after the first second, so a fresh 30:00 shows as 29:59.
  TimeCounter();
}

void ToolSelector::TimeCounter() {
  // The repair comes one tick after zero is reached: from 1 second left, this tick leaves 0 and
  // the next one repairs.
  if (time <= engine::TimeSpan::zero()) {
    cancelInvoke(kCountdown);
    RepairAllTools();
  } else {
    time -= engine::TimeSpan::fromSeconds(1);
  }
  SetTimeTxt();
}

void ToolSelector::SetTimeTxt() {
  engine::Text* label = toolNameTxt.get();
  if (label == nullptr) return;
  if (currentTool != nullptr && currentTool->strength <= 0) {
    label->setText(engine::text::format("{0:D2}:{1:D2}", time.minutes(), time.seconds()));
  } else {
    label->setText(ToolName(currentTool));
  }
}

void ToolSelector::RepairAllTools() {
  // Zeroed so that a later AdShow(true) begins a full countdown.
  time = engine::TimeSpan::zero();
  for (const auto& ref : tools) {
    if (ToolClass* tool = ref.get()) {
      tool->strength = tool->topStrength;
      storeStrength(*tool);
    }
  }
  ToolStrength();
  const GameManager* game = GameManager::main.get();
  TimeManager::SetDate(kRepairKey, 0, game ? game->newMinutes : kRepairMinutes);
}

void ToolSelector::RepairTool() {
  if (currentTool != nullptr && currentTool->decay) {
    currentTool->strength = currentTool->topStrength;
    // The repair must reach the inventory file, or the next start restores the broken strength.
    storeStrength(*currentTool);
  }
  ToolStrength();
  // Called after the repair so that a countdown still running for the other tools writes this
  // tool's name instead of the time.
  AdShow(false);
}

void ToolSelector::ToolStrength() {
  if (engine::Image* icon = toolIcon.get()) icon->fillAmount = Fill(currentTool);
}

ENGINE_REGISTER_COMPONENT(ToolSelector, "ToolSelector") {
  b.op("NextTool", &ToolSelector::NextTool);
  b.op("RepairTool", &ToolSelector::RepairTool);
  b.op("RepairAllTools", &ToolSelector::RepairAllTools);
  b.op("TimeCounter", &ToolSelector::TimeCounter);
}

}  // namespace pondaro
