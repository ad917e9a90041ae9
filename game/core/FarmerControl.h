#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/BodyMover.h"
#include "game/core/ICollidable.h"
#include "game/core/ITool.h"
#include "game/core/ToolClass.h"
#include "game/farm/CompassController.h"
#include "game/farm/ObjectPileUp.h"

namespace pondaro {

// The farmer's body, tool and steering, shared by the farmer the game uses and its self-contained
// variant: it walks one world unit ahead along the steering vector, draws itself in depth order,
// holds a tool, and acts on a target by calling its contact contract with the tool kind's name.
class FarmerControl : public engine::Component, public ITool {
 public:
  enum class states { Idle = 0, Walk = 1, Action = 2, Stop = 3, Pull = 4, PullOut = 5, Non = 6 };

  // Distances in world units.
  static constexpr float kTargetRange = 1.25f;
  static constexpr float kSearchRadius = 0.25f;
  static constexpr float kTapStep = 0.65f;

  engine::Ref<engine::GameObject> toolObj;
  engine::Ref<engine::GameObject> targetObj;
  engine::Ref<engine::SpriteRenderer> toolSprite;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Body> rigi;
  engine::Ref<engine::Shape> coll;
  engine::Ref<engine::SortingGroup> sort;
  float sortPivot = 0;
  engine::Ref<ObjectPileUp> pile;
  float speed = 0.02f;
  float maxSpeed = 0.02f;
  states state = states::Idle;
  states nextState = states::Non;
  ToolClass* tool = nullptr;
  engine::Ref<ICollidable> objTarget;
  engine::Vec2 target;
  bool interacting = false;
  engine::Ref<CompassController> compass;
  engine::Ref<engine::GameObject> hintHand;

  template <class V>
  void fields(V& v) {
    v("toolObj", toolObj);
    v("targetObj", targetObj);
    v("toolSprite", toolSprite);
    v("anim", anim);
    v("rigi", rigi);
    v("coll", coll);
    v("sort", sort);
    v("sortPivot", sortPivot);
    v("pile", pile);
    v("speed", speed);
    v("state", state);
    v("nextState", nextState);
    v("hintHand", hintHand);
  }

  void SetTool(ToolClass* newTool);
  void SetState();
  ToolClass* ReturnTool() override { return tool; }
  void SetHintHand();
  CompassController* Compass() const;
  engine::GameObject* HintHand() const { return hintHand.get(); }

  virtual void Idle() = 0;
  virtual void MoveTarget() = 0;
  virtual void TapAction() = 0;

  // The drawing order for a vertical position: -100 y - sortPivot, halves to the even number.
  static int SortingOrder(float y, float pivot);
  // The tool kind's name as farm objects receive it ("non" without a tool).
  std::string ToolKindName() const;
  bool HasTool(ToolClass::tools kind) const { return tool != nullptr && tool->toolType == kind; }
  // Where the body is or, when a move is still waiting for the physics step, where it goes.
  engine::Vec2 BodyPosition() const;
  // Puts the farmer there at once, standing (a move already queued goes there too).
  void PlaceAt(engine::Vec2 p);

 protected:
  void awake() override;
  void update() override;

  // Shared steps of the subclasses.
  void Subscribe();
  void StartResting();
  void MoveBodyTo(engine::Vec2 p);
  void StopBody();
  // The part of going idle both farmers share: full speed again, stop walking unless busy.
  void StopWalking();
  // The steering point one world unit ahead along the steering vector.
  void SteerTarget();
  // The first contact contract among the shapes within kSearchRadius of `point`.
  ICollidable* ContractNear(engine::Vec2 point) const;
  // The contact contract of an object or of one above it.
  static ICollidable* ContractOf(engine::GameObject* obj);
  // The origin of the farm grid cell that holds `p` (p itself without a farm).
  static engine::Vec3 GridCell(engine::Vec3 p);
  void MarkerTo(engine::Vec3 p);
  void ShowMarker(bool on);
  void Trigger(const std::string& name);
  void SetFlag(const std::string& name, bool value);
  // Steps 65 % of the way toward `target`.
  void StepTowardTarget();
  // Calls the target's contract with the tool kind's name and forgets it.
  void ActOnTarget();
  // Wears the plow and creates (or removes) a crop plot at the cell.
  void PlantAt(engine::Vec3 cell);

 private:
  // The walk moves a fixed distance per tick of this length, whatever the display's rate.
  static constexpr float kMoveTick = 1.0f / 60.0f;
  // A long stall catches up at most this many ticks.
  static constexpr int kMaxTicksPerFrame = 15;
  void WalkTick();

  BodyMover mover_;
  float tickTime_ = 0;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::FarmerControl::states, "Idle", "Walk", "Action", "Stop", "Pull",
                  "PullOut", "Non");
