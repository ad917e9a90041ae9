#pragma once

#include "engine/content/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/PlayerControl.h"

namespace pondaro {

class ToolClass;

// Puts the tool in the farmer's hand that suits what lies nearest when the player touches the
// screen, and the hand again when the touch ends.
class AutoToolsManager : public engine::Component {
 public:
  enum class Autotools { Disabled = 0, UpDownEvent = 1, Update = 2 };
  // Positions in the tool selector's list.
  enum Slot { kHand = 0, kCut = 1, kSeeds = 2, kWater = 3, kPickup = 4, kNoChange = -1 };

  static engine::Ref<AutoToolsManager> main;

  engine::Ref<PlayerControl> player;
  float radius = 2;
  Autotools autotoolsType = Autotools::UpDownEvent;
  ToolClass* currentTool = nullptr;
  float timeToInitTool = 1;
  float countTimeToInit = 0;
  bool isHolding = false;
  bool waitingMovement = false;

  template <class V>
  void fields(V& v) {
    v("radius", radius);
    v("autotoolsType", autotoolsType);
    v("timeToInitTool", timeToInitTool);
  }

  Autotools AutotoolsType() const { return autotoolsType; }

  void InputDown();
  void InputUp();
  // The object whose position is nearest the farmer within `radius`, the farmer's own objects
  // left out; null when there is none.
  engine::GameObject* Nearest() const;
  // The slot that suits `obj` (kNoChange when nothing does).
  static int Choice(const engine::GameObject* obj);

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  // Selects the tool of the slot; false when there is none to select.
  bool Select(int slot);
  // The carried pile falls whenever another tool is taken, so it keeps the pick-up tool.
  bool Carrying() const;
  // The farmer is busy with a tap's action (it stands still until the action is done).
  bool FarmerActing() const;
  // True while a lesson of the tutorial holds the farm.
  static bool LessonRunning();

  // A touch of the farm (not of a button) is held.
  bool touching_ = false;
  // The release's hand, held back until the farmer's action is done.
  bool handPending_ = false;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::AutoToolsManager::Autotools, "Disabled", "UpDownEvent", "Update");
