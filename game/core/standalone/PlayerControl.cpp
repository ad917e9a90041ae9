/*
 * Drives a farmer whose actions centre on its marker. Contacts choose or clear objTarget by tag,
 * MoveTarget steers, and TapAction schedules the work by operation name. After a tap at 0 s,
 * PlantCrop may run at 0.5 s, CropAction runs at 0.55 s, SetState at 0.7 s and Idle at 0.8 s, so
 * planting comes before the action on the target.
 */
#include "game/core/standalone/PlayerControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/InputControl.h"
#include "game/core/standalone/CameraControl.h"

namespace pondaro::standalone {

void PlayerControl::start() {
  StartResting();
  if (CameraControl* camera = CameraControl::main.get()) camera->SetTarget(&gameObject());
  Subscribe();
}

engine::Vec3 PlayerControl::MarkerPosition() const {
  const engine::GameObject* marker = targetObj.get();
  return marker ? marker->transform().position() : engine::Vec3(target);
}

void PlayerControl::MoveTarget() {
  // In Stop the state is kept, so steering still updates but the run animation stays off.
  if (state != states::Stop) state = states::Walk;
  SteerTarget();
  nextState = states::Idle;
  SetFlag("RunBool", state == states::Walk);
}

void PlayerControl::Idle() { StopWalking(); }

void PlayerControl::Contacted(const engine::Contact& contact) {
  ICollidable* contract = ContractOf(contact.otherObject);
  if (contract == nullptr) return;
  const std::string tag = contract->Tag();
  // Tags not named below keep the present target. A Deco needs the build tool and a Mob the hand;
  // touching one with another tool clears the target, as touching a Crop does.
  engine::Ref<ICollidable> chosen = objTarget;
  if (tag == "Deco") chosen = HasTool(ToolClass::tools::build) ? contract : nullptr;
  if (tag == "Mob") chosen = HasTool(ToolClass::tools::hand) ? contract : nullptr;
  if (tag == "Crop") chosen.reset();
  const bool changed = chosen.get() != objTarget.get();
  objTarget = chosen;
  engine::Transform* at = contract->GetTransform();
  // The marker moves only for a newly chosen target, so repeated contact with the same object
  // leaves it alone.
  if (changed && objTarget && at != nullptr) MarkerTo(at->position());
}

void PlayerControl::TapAction() {
  if (state != states::Idle) return;
  // The marker's place becomes the target point first, because the search in the next step starts
  // from it.
  target = MarkerPosition().xy();
  if (!objTarget) objTarget = ContractNear(target);
  StopBody();
  SetFlag("RunBool", false);
  invoke("SetState", kSetStateDelay);
  invoke("Idle", kIdleDelay);
  nextState = states::Idle;
  if (!HasTool(ToolClass::tools::plow)) {
    StepTowardTarget();
    if (ICollidable* contract = objTarget.get()) Trigger(contract->Tag() == "Mob" ? "Pet" : "Pull");
  } else if (tool->strength > 0 && !InputControl::IsPointerOverUIObject()) {
    Trigger("ToolHit");
    invoke("PlantCrop", kPlantDelay);
  }
  state = states::Stop;
  // Scheduled for every tool, the plow included, and whether or not a target was found.
  invoke("CropAction", kCropDelay);
}

void PlayerControl::CropAction() { ActOnTarget(); }

void PlayerControl::PlantCrop() { PlantAt(GridCell(MarkerPosition())); }

ENGINE_REGISTER_COMPONENT(PlayerControl, "Pondaro.PlayerControl") {
  b.op("Idle", &PlayerControl::Idle);
  b.op("SetState", &PlayerControl::SetState);
  b.op("CropAction", &PlayerControl::CropAction);
  b.op("PlantCrop", &PlayerControl::PlantCrop);
}

}  // namespace pondaro::standalone
