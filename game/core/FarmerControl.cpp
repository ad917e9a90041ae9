/*
 * Runs the farmer's walking, steering, tool handling and planting, while a subclass supplies Idle,
 * MoveTarget and TapAction, which the hub's input events call. SteerTarget sets the target point,
 * and update turns elapsed time into fixed walk ticks that move the body toward it. StartResting
 * has to run before StopWalking, because it records the full speed that StopWalking restores.
 */
#include "game/core/FarmerControl.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/InputControl.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/BreakableControl.h"
#include "game/farm/CompassController.h"
#include "game/farm/CropControl.h"
#include "game/farm/HintHandController.h"
#include "game/farm/ObjectPileUp.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

namespace {

void playSound(const std::string& name) {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(name);
}

void playEffect(const std::string& name, engine::Vec3 at) {
  if (ParticleManager* particles = ParticleManager::main.get()) particles->ParticleAtPos(name, at);
}

}  // namespace

void FarmerControl::awake() { compass = getComponent<CompassController>(); }

CompassController* FarmerControl::Compass() const { return compass.get(); }

// A lower position gets a higher order: with pivot 0, y = -2 gives 200 and y = 1.5 gives -150.
int FarmerControl::SortingOrder(float y, float pivot) {
  return engine::mathf::roundToInt(-100 * y - pivot);
}

std::string FarmerControl::ToolKindName() const {
  return std::string(ToolClass::ToolName(tool ? tool->toolType : ToolClass::tools::non));
}

void FarmerControl::Subscribe() {
  EventManager* hub = EventManager::main.get();
  // Without a hub nothing is subscribed and there is no later retry, so the hub must exist before
  // this runs.
  if (hub == nullptr) return;
  hub->onMenuOn.add(this, &FarmerControl::Idle);
  hub->onInputUp.add(this, &FarmerControl::Idle);
  hub->onInputHold.add(this, &FarmerControl::Idle);
  hub->onInputTap.add(this, &FarmerControl::TapAction);
  hub->onInputHoldSwipe.add(this, &FarmerControl::MoveTarget);
}

void FarmerControl::StartResting() {
  // Detached so that the marker stays at its spot instead of moving along with the farmer.
  if (engine::GameObject* marker = targetObj.get()) marker->transform().setParent(nullptr, true);
  target = transform().position().xy();
  state = states::Idle;
  nextState = states::Non;
  if (engine::SpriteRenderer* hand = toolSprite.get()) {
    hand->setSprite(tool ? tool->toolSprite : engine::AssetRef<engine::Sprite>());
  }
  if (engine::GameObject* held = toolObj.get()) held->setActive(false);
  maxSpeed = speed;
}

engine::Vec2 FarmerControl::BodyPosition() const {
  return mover_.Position(rigi.get(), transform());
}

void FarmerControl::MoveBodyTo(engine::Vec2 p) { mover_.MoveTo(rigi.get(), transform(), p); }

void FarmerControl::PlaceAt(engine::Vec2 p) {
  if (engine::Body* body = rigi.get()) body->setPosition(p);
  StopBody();
  // The target moves too; otherwise a farmer still in Walk would head back to the old one on the
  // next tick.
  target = p;
  MoveBodyTo(p);
}

void FarmerControl::StopWalking() {
  speed = maxSpeed;
  // Stop keeps its animation and velocity. Of the other states only Walk turns into Idle, so a
  // running Action, Pull or PullOut is not cut short.
  if (state != states::Stop) {
    Trigger("Idle");
    StopBody();
    SetFlag("RunBool", false);
    if (state == states::Walk) state = states::Idle;
  }
  interacting = false;
}

void FarmerControl::StopBody() {
  if (engine::Body* body = rigi.get()) body->setVelocity(engine::Vec2::zero());
}

void FarmerControl::update() {
  if (engine::SortingGroup* group = sort.get()) {
    group->order = SortingOrder(transform().position().y, sortPivot);
  }
  // The cap of 15 ticks is a quarter of a second: after a one-second stall the farmer walks 15
  // ticks and the rest of the time is dropped.
  tickTime_ = std::min(tickTime_ + engine::Time::deltaTime(), kMaxTicksPerFrame * kMoveTick);
  // A small margin keeps float rounding from dropping a tick at exactly 60 frames a second.
  while (tickTime_ >= kMoveTick * 0.999f) {
    // The margin lets a tick run slightly early, which would leave a tiny negative remainder, so
    // it is held at zero.
    tickTime_ = std::max(tickTime_ - kMoveTick, 0.0f);
    WalkTick();
  }
}

void FarmerControl::WalkTick() {
  const engine::Vec2 p = BodyPosition();
  engine::Vec2 next = p;
  if (state == states::Walk) {
    const engine::Vec2 d = (target - p).normalized();
    // The step has a fixed length: speed 0.02 gives 0.04 units a tick, about 2.4 units a second.
    // Clamping speed to 1 limits a tick to 2 units.
    next = p + d * (2 * engine::mathf::clamp(speed, 0.0f, 1.0f));
  }
  MoveBodyTo(next);
  if (state == states::Walk) {
    // The art faces left at scale +1.
    const float facing = p.x > target.x ? 1.0f : -1.0f;
    transform().setLocalScale({facing, 1, 1});
  }
}

void FarmerControl::SteerTarget() {
  const engine::Vec3 steer = InputControl::swipeNow - InputControl::swipeStart;
  // Only the swipe's direction counts; normalizing removes its length, so a longer swipe does not
  // walk faster.
  const engine::Vec3 d = steer.normalized();
  target = BodyPosition() + d.xy();
}

ICollidable* FarmerControl::ContractOf(engine::GameObject* obj) {
  // Climbs from the object to its root, so the nearest contract wins. Components already marked
  // destroyed are skipped, since they can still be in the list.
  for (engine::Transform* t = obj ? &obj->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (auto* contract = dynamic_cast<ICollidable*>(c.get()); contract && !c->isDestroyed()) {
        return contract;
      }
    }
  }
  return nullptr;
}

ICollidable* FarmerControl::ContractNear(engine::Vec2 point) const {
  for (engine::Shape* shape :
       engine::PhysicsWorld::of(world()).overlapCircle(point, kSearchRadius)) {
    // A shape with no contract on itself or its parents is passed over, and the search goes on
    // with the next one.
    if (ICollidable* contract = ContractOf(&shape->gameObject())) return contract;
  }
  return nullptr;
}

engine::Vec3 FarmerControl::GridCell(engine::Vec3 p) {
  const FarmManager* farm = FarmManager::main.get();
  return farm ? farm->ReturnGridPos(p) : p;
}

void FarmerControl::MarkerTo(engine::Vec3 p) {
  if (engine::GameObject* marker = targetObj.get()) marker->transform().setPosition({p.x, p.y, 0});
}

void FarmerControl::ShowMarker(bool on) {
  if (engine::GameObject* marker = targetObj.get()) marker->setActive(on);
}

void FarmerControl::Trigger(const std::string& name) {
  if (engine::Animator* a = anim.get()) a->setTrigger(name);
}

void FarmerControl::SetFlag(const std::string& name, bool value) {
  if (engine::Animator* a = anim.get()) a->setBool(name, value);
}

void FarmerControl::StepTowardTarget() {
  // Covers a share of the remaining distance, not a fixed length: from 0 toward 1, one call
  // reaches 0.65 and a second 0.8775.
  const engine::Vec2 to = engine::Vec2::lerpUnclamped(BodyPosition(), target, kTapStep);
  if (engine::Body* body = rigi.get()) body->setPosition(to);
  MoveBodyTo(to);
}

void FarmerControl::ActOnTarget() {
  if (ICollidable* contract = objTarget.get())
    contract->CollisionCheck(&gameObject(), ToolKindName());
  // Cleared after the call, so a target set while CollisionCheck runs is dropped as well.
  objTarget.reset();
}

void FarmerControl::PlantAt(engine::Vec3 cell) {
  objTarget.reset();
  ToolClass* current = ToolSelector::currentTool ? ToolSelector::currentTool : tool;
  // The wear is charged before the search below, so a press that hits a breakable or removes a
  // plot costs as much as one that plants.
  if (current != nullptr) current->Decay(-5);
  if (ToolSelector* selector = ToolSelector::main.get()) selector->ToolStrength();
  target = cell.xy();
  for (engine::Shape* shape :
       engine::PhysicsWorld::of(world()).overlapCircle(target, kSearchRadius)) {
    engine::GameObject& owner = shape->gameObject();
    // A breakable ends the action with the field unchanged. The first shape that belongs to a
    // breakable or a plot decides, in the order the physics query returns them.
    if (owner.getComponentInParent<BreakableControl>() != nullptr) return;
    if (CropControl* plot = owner.getComponentInParent<CropControl>()) {
      const engine::Vec3 at = plot->transform().position();
      playSound("Fart");
      playEffect("DirtPuff", at);
      world().destroy(&plot->gameObject());
      return;
    }
  }
  engine::log::info("Plant crop");
  GameManager* game = GameManager::main.get();
  FarmManager* farm = FarmManager::main.get();
  if (game != nullptr) {
    engine::GameObject* made = game->SpawnObj(
        game->GetSpawn("Crop"), farm ? farm->spawnField() : nullptr, {cell.x, cell.y, 0});
    // A missing template makes GetSpawn and then SpawnObj return null; no plot appears, but the
    // sound and puff below still play.
    if (CropControl* plot = made ? made->getComponent<CropControl>() : nullptr) {
      plot->state = CropControl::states::plow;
    }
  }
  playSound("Fart");
  playEffect("DirtPuff", {cell.x, cell.y, 0});
}

void FarmerControl::SetState() {
  // Non means that no change is waiting. A queued state is used once and then cleared, so a second
  // call changes nothing.
  if (nextState != states::Non) state = nextState;
  nextState = states::Non;
}

void FarmerControl::SetTool(ToolClass* newTool) {
  tool = newTool;
  const bool pickup = HasTool(ToolClass::tools::pickup);
  ObjectPileUp* carried = pile.get();
  // The carried items are released while the pile is still active; it is hidden further down for
  // tools other than pickup.
  if (!pickup && carried != nullptr) carried->UnpileAll();
  engine::GameObject* held = toolObj.get();
  if (held != nullptr) held->setName(ToolKindName());
  if (engine::SpriteRenderer* hand = toolSprite.get()) {
    hand->setSprite(tool ? tool->toolSprite : engine::AssetRef<engine::Sprite>());
  }
  // The bare hand counts as a tool but has nothing to show, so it hides the held object just as
  // having no tool does.
  const bool shown = tool != nullptr && !HasTool(ToolClass::tools::hand);
  if (held != nullptr) held->setActive(shown);
  if (carried != nullptr) carried->gameObject().setActive(pickup);
  SetFlag("ToolBool", held != nullptr && shown);
}

void FarmerControl::SetHintHand() {
  const TutorialManager* tutorial = TutorialManager::main.get();
  if (tutorial == nullptr || !tutorial->tutorialFinished) return;
  FarmerControl* farmer = GameManager::farmer.get();
  // The hand belongs to the game's current farmer, while the object it points at is this one; the
  // two can differ.
  HintHandController::PointAt(farmer ? farmer->HintHand() : nullptr, gameObject(), {0.1f, -1, 0},
                              2);
}

}  // namespace pondaro
