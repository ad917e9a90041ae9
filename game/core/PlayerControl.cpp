/*
 * Turns input events into the farmer's walking and tool actions. MoveTarget steers and keeps
 * objTarget current, collisions supply a target, and TapAction locks the farmer in Stop and
 * schedules the rest by operation name. After a tap at 0 s, PlantCrop may run at 0.45 s,
 * TriggerAction at 0.55 s, SetState at 0.8 s and Idle at 1.1 s. The names passed to invoke must
 * match those registered at the end.
 */
#include "game/core/PlayerControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/core/InputControl.h"

namespace pondaro {

void PlayerControl::awake() {
  GameManager::farmer = this;
  FarmerControl::awake();
}

void PlayerControl::start() {
  StartResting();
  if (CameraControl* camera = CameraControl::main.get()) camera->SetTarget(&gameObject());
  Subscribe();
}

void PlayerControl::MoveTarget() {
  if (state == states::Stop || GameManager::state != GameManager::gamestate::Play) return;
  state = states::Walk;
  nextState = states::Idle;
  SteerTarget();
  ICollidable* current = objTarget.get();
  engine::Transform* at = current ? current->GetTransform() : nullptr;
  // A target is dropped only when the farmer is farther from it than kTargetRange; at exactly that
  // distance it stays. With no target left, the marker goes to the cell of the steering point.
  if (at != nullptr &&
      engine::Vec2::distance(at->position().xy(), transform().position().xy()) > kTargetRange) {
    objTarget.reset();
  }
  if (!objTarget) MarkerTo(GridCell(target));
  ShowMarker(objTarget || HasTool(ToolClass::tools::plow));
  SetFlag("RunBool", true);
}

void PlayerControl::Idle() {
  StopWalking();
  const bool plow = HasTool(ToolClass::tools::plow);
  // With the plow the marker shows the cell under the farmer, the same cell PlantCrop will use.
  MarkerTo(plow ? GridCell(transform().position()) : engine::Vec3(target));
  ShowMarker(plow || objTarget);
}

void PlayerControl::onCollisionEnter(const engine::Contact& contact) {
  // The first object touched stays the target until it is released, so later contacts cannot
  // replace it.
  if (objTarget || state == states::Stop) return;
  ICollidable* contract = ContractOf(contact.otherObject);
  if (contract == nullptr || contract->GetTransform() == nullptr) return;
  objTarget = contract;
  MarkerTo(contract->GetTransform()->position());
}

void PlayerControl::TapAction() {
  // Only an idle farmer may act. Setting Stop at once makes a second tap return here, so the
  // delayed calls are not scheduled twice.
  if (state != states::Idle) return;
  state = states::Stop;
  // A target from an earlier collision takes precedence over a search around the steering point.
  if (!objTarget) objTarget = ContractNear(target);
  ShowMarker(false);
  StopBody();
  SetFlag("RunBool", false);
  invoke("SetState", kSetStateDelay);
  invoke("Idle", kIdleDelay);
  nextState = states::Idle;
  if (!HasTool(ToolClass::tools::plow)) {
    StepTowardTarget();
    if (ICollidable* contract = objTarget.get()) {
      Trigger(contract->Tag() == "Mob" ? "Pet" : "Pull");
      invoke("TriggerAction", kTriggerDelay);
    }
    return;
  }
  // A worn-out plow, or a tap that lands on the interface, still stops the farmer but plants
  // nothing.
  if (tool->strength > 0 && !InputControl::IsPointerOverUIObject()) {
    Trigger("ToolHit");
    invoke("PlantCrop", kPlantDelay);
  }
}

void PlayerControl::TriggerAction() {
  // The target is looked up again because it may have gone during the delay since the tap.
  ICollidable* contract = objTarget.get();
  if (contract == nullptr) return;
  const std::string tag = contract->Tag();
  // Animals, placed objects and eggs answer the action button and their own areas instead.
  if (tag == "Mob" || tag == "Deco" || tag == "Egg") objTarget.reset();
  engine::log::info(ToolKindName() + "tapping");
  ActOnTarget();
}

void PlayerControl::PlantCrop() { PlantAt(GridCell(transform().position())); }

ENGINE_REGISTER_COMPONENT(PlayerControl, "PlayerControl") {
  b.op("Idle", &PlayerControl::Idle);
  b.op("SetState", &PlayerControl::SetState);
  b.op("TriggerAction", &PlayerControl::TriggerAction);
  b.op("PlantCrop", &PlayerControl::PlantCrop);
  b.op("SetHintHand", &PlayerControl::SetHintHand);
}

}  // namespace pondaro
