/*
 * Runs one editing session at a time for a placed decoration. A long press finds the object, and
 * Open stores it in `deco`, halts the farmer, aims the camera and subscribes to swipes and
 * releases. Each swipe event moves the object freely and refreshes `placeable`, while this panel's
 * own transform holds the matching grid cell; a release snaps the object to that cell and tests
 * again. Close settles the place from `placeable`, clears the session and unsubscribes. The
 * pick-up listener is separate: it is added at start and removed on destruction.
 */
#include "game/screens/DecorationCanvas.h"

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/AudioPlayer.h"
#include "game/core/CameraControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/InputControl.h"
#include "game/core/PlayerControl.h"
#include "game/farm/DecoClass.h"
#include "game/farm/ShapeController.h"
#include "game/persistence/FarmManager.h"

namespace pondaro {

engine::Ref<DecorationCanvas> DecorationCanvas::main;

void DecorationCanvas::awake() {
  // The first instance stays in `main`; a later one destroys its whole game object and returns
  // before touching the shared reference.
  if (main && main.get() != this) {
    world().destroy(&gameObject());
    return;
  }
  main = this;
  if (!group) group = gameObject().getComponentInChildren<engine::CanvasGroup>(true);
}

void DecorationCanvas::onDestroy() {
  Subscribe(false);
  ListenForPickUp(false);
  // A duplicate destroyed by awake also ends up here, so `main` is cleared only by the instance it
  // points to.
  if (main.get() == this) main.reset();
}

void DecorationCanvas::start() {
  Show(0, false);
  player = GameManager::farmer;
  // The cell size becomes the test area for objects that have no collider. Without a farm or grid,
  // `gridSize` keeps its field value.
  if (const FarmManager* farm = FarmManager::main.get()) {
    if (const engine::Grid* cells = farm->grid.get()) {
      gridSize = {cells->cellSize.x, cells->cellSize.y, 1};
    }
  }
  if (ShapeController* footprint = area.get()) footprint->gameObject().setActive(false);
  ListenForPickUp(true);
}

void DecorationCanvas::ListenForPickUp(bool on) {
  EventManager* hub = EventManager::main.get();
  if (hub == nullptr) return;
  // Removing before adding keeps a repeated call from registering the handler twice.
  hub->onInputHold.remove(this, &DecorationCanvas::PickUpHeld);
  if (on) hub->onInputHold.add(this, &DecorationCanvas::PickUpHeld);
}

void DecorationCanvas::PickUpHeld() {
  PlayerControl* farmer = GameManager::farmer.get();
  // An open session blocks another pick-up, so a long press during editing does not reach Open,
  // which would close the panel.
  if (deco || farmer == nullptr || InputControl::inputHold < InputControl::kLongPressTime) return;
  const engine::Vec2 at = InputControl::mouseToWorld.xy();
  for (engine::Shape* shape : engine::PhysicsWorld::of(world()).overlapCircle(at, kPickRadius)) {
    DecoClass* held = shape->gameObject().getComponentInParent<DecoClass>();
    // The collider may sit on a child, so the DecoClass is looked up through the parents. Disabled
    // or differently tagged objects are passed over, and the first match ends the search.
    if (held == nullptr || !held->isActiveAndEnabled() || !held->gameObject().compareTag("Deco"))
      continue;
    held->Selected(&farmer->gameObject());
    return;
  }
}

// The label shows SellPrice of the value, not the value itself. Zero and negative values count as
// unsellable, the same limit that Open and Sell use.
std::string DecorationCanvas::SellLabel(int value) {
  if (value <= 0) return "Cancel";
  return "+" + std::to_string(DecoClass::SellPrice(value)) + "<sprite=7>";
}

void DecorationCanvas::Show(float alpha, bool interactable) {
  if (engine::CanvasGroup* g = group.get()) {
    g->alpha = alpha;
    g->interactable = interactable;
    // Raycasts are blocked only while the panel is interactive, so a faded or hidden panel does
    // not catch the pointer.
    g->blocksRaycasts = interactable;
  }
}

// Without a farm the point is kept as it is, apart from z. Forcing z to 0 keeps edited objects and
// the panel on one plane.
engine::Vec3 DecorationCanvas::GridOf(engine::Vec3 p) const {
  const FarmManager* farm = FarmManager::main.get();
  engine::Vec3 at = farm ? farm->ReturnGridPos(p) : p;
  at.z = 0;
  return at;
}

void DecorationCanvas::Subscribe(bool on) {
  EventManager* hub = EventManager::main.get();
  if (hub == nullptr) return;
  // Both handlers are removed first, so switching on twice still leaves one registration of each.
  hub->onInputHoldSwipe.remove(this, &DecorationCanvas::MoveTarget);
  hub->onInputUp.remove(this, &DecorationCanvas::Idle);
  if (!on) return;
  hub->onInputHoldSwipe.add(this, &DecorationCanvas::MoveTarget);
  hub->onInputUp.add(this, &DecorationCanvas::Idle);
}

void DecorationCanvas::Open(DecoClass* newDeco) {
  // Acts as a toggle: a call during a session, or with null, closes the panel and does not switch
  // to the new object.
  if (deco || newDeco == nullptr) {
    engine::log::info("Has deco, Turn off");
    Close();
    return;
  }
  deco = newDeco;
  decoColl = newDeco->getComponent<engine::Shape>();
  if (engine::Button* button = sellBtn.get()) button->interactable = newDeco->value > 0;
  if (engine::Text* label = sell.get()) label->setText(SellLabel(newDeco->value));
  // Reads `decoColl`, so it has to follow the assignment above.
  TargetActive();
  if (PlayerControl* farmer = player.get()) {
    farmer->state = PlayerControl::states::Stop;
    farmer->cancelInvoke();
  }
  Subscribe(true);
  if (CameraControl* camera = CameraControl::main.get()) {
    camera->SetTarget(&newDeco->gameObject());
    camera->NewZoom(kCameraZoom);
  }
  const engine::Vec3 at = GridOf(newDeco->transform().position());
  transform().setPosition(at);
  // The return point is the grid cell of the starting position, not the exact position the object
  // had.
  originPos = at.xy();
  // The starting place is taken as allowed without a test. Closing before any move therefore
  // leaves the object on this cell.
  placeable = true;
  Paint();
  Show(1, true);
}

void DecorationCanvas::TargetActive() {
  ShapeController* footprint = area.get();
  if (footprint == nullptr) return;
  footprint->gameObject().setActive(true);
  const engine::Shape* coll = decoColl.get();
  // Extents are half sizes: a collider with extents 1 by 0.75 gives a 2 by 1.5 footprint, raised
  // by 0.75. Without a collider it is 1 by 1 with no offset.
  const engine::Vec2 ext = coll ? coll->bounds().extents : engine::Vec2{0.5f, 0.5f};
  footprint->SetSize(ext.x * 2, ext.y * 2);
  footprint->transform().setLocalPosition({0, coll ? ext.y : 0, 0});
}

// Compares the owning DecoClass, so colliders on the object's children also count as its own and
// cannot block it.
bool DecorationCanvas::IsOwn(const engine::Shape& shape) const {
  const DecoClass* editing = deco.get();
  return editing != nullptr && shape.gameObject().getComponentInParent<DecoClass>() == editing;
}

bool DecorationCanvas::FreeWithCollider(const engine::Shape& coll, bool logChecks) const {
  const engine::Bounds own = coll.bounds();
  const float bottom = own.center.y - own.extents.y;
  for (engine::Shape* other :
       engine::PhysicsWorld::of(world()).overlapBox(own.center, own.size())) {
    if (logChecks) engine::log::info(other->gameObject().name() + " check Coll");
    if (other == &coll || IsOwn(*other)) continue;
    const engine::Bounds b = other->bounds();
    // Another collider is ignored only if its top lies strictly below this one's bottom. With a
    // bottom at 1.5, a top at 1.4 is ignored, while a top at exactly 1.5 blocks. Triggers block
    // here too.
    if (!(b.center.y + b.extents.y < bottom)) return false;
  }
  return true;
}

// Tests one grid cell around the object's position, and here triggers do not block. `deco` is used
// without a null check, so PlaceIsFree must have checked it first.
bool DecorationCanvas::FreeWithoutCollider() const {
  const DecoClass* editing = deco.get();
  const engine::Vec2 at = editing->transform().position().xy();
  for (engine::Shape* other :
       engine::PhysicsWorld::of(world()).overlapBox(at, {gridSize.x, gridSize.y})) {
    if (IsOwn(*other)) continue;
    if (!other->isTrigger()) return false;
  }
  return true;
}

bool DecorationCanvas::PlaceIsFree(bool logChecks) const {
  if (!deco) return false;
  const engine::Shape* coll = decoColl.get();
  return coll ? FreeWithCollider(*coll, logChecks) : FreeWithoutCollider();
}

void DecorationCanvas::Paint() {
  ShapeController* footprint = area.get();
  // Only the first shape is coloured; its line and its sprite are each optional.
  if (footprint == nullptr || footprint->shapes.empty() || !footprint->shapes.front()) return;
  engine::GameObject& drawn = footprint->shapes.front()->gameObject();
  const engine::Color c = placeable ? yesColor : noColor;
  if (auto* line = drawn.getComponent<engine::LineRenderer>()) line->color = c;
  if (auto* fill = drawn.getComponent<engine::SpriteRenderer>()) fill->setColor(c);
}

void DecorationCanvas::FollowGrid() {
  DecoClass* editing = deco.get();
  if (editing == nullptr) return;
  const engine::Vec3 cell = GridOf(editing->transform().position());
  // The transform is written only when the object has crossed into another cell, so the panel
  // jumps from cell to cell while the object glides.
  if (cell != transform().position()) transform().setPosition(cell);
}

void DecorationCanvas::MoveTarget() {
  DecoClass* editing = deco.get();
  if (editing == nullptr) return;
  // The panel is half faded and ignores input during the drag; Idle restores it on release.
  Show(0.5f, false);
  const engine::Vec3 steer = InputControl::swipeNow - InputControl::swipeStart;
  const engine::Vec3 direction = steer.normalized();
  // The direction is normalized, so the swipe's length does not affect speed. A 0.02 s frame moves
  // 0.1 units, and frames of 0.2 s or longer are capped at 1.
  const float t = engine::mathf::clamp(engine::Time::deltaTime() * kDragSpeed, 0.0f, 1.0f);
  engine::Transform& moved = editing->transform();
  moved.setPosition(moved.position() + direction * t);
  editing->Moving();
  // The same test as the drop, where the object is now, so the colour tells what a drop does.
  placeable = PlaceIsFree();
  Paint();
  FollowGrid();
}

void DecorationCanvas::Idle() {
  DecoClass* editing = deco.get();
  if (editing == nullptr) return;
  // Tested where the drop leaves it: on its grid cell.
  editing->transform().setPosition(GridOf(editing->transform().position()));
  // Must follow the snap, because the result can differ from the last drag test made between
  // cells.
  placeable = PlaceIsFree(true);
  Paint();
  transform().setPosition(editing->transform().position());
  Show(1, true);
}

void DecorationCanvas::Close() {
  DecoClass* editing = deco.get();
  // An object that is gone or inactive is neither moved nor saved, but the rest of the session is
  // still cleared. The flag is taken now because `deco` is reset before the save.
  const bool present = editing != nullptr && editing->gameObject().activeInHierarchy();
  if (present) {
    const engine::Vec3 back{originPos.x, originPos.y, 0};
    const engine::Vec3 here = transform().position();
    // An allowed place uses the panel's position, which is a grid cell, since the object itself
    // may still be between cells.
    editing->transform().setPosition(placeable ? engine::Vec3{here.x, here.y, 0} : back);
    editing->Sort();
    editing->DeSelected();
  }
  // Open stopped the farmer; this sets him idle again after a short delay.
  invoke("FarmerIdle", kIdleDelay, [this] {
    if (PlayerControl* farmer = player.get()) {
      farmer->nextState = PlayerControl::states::Idle;
      farmer->SetState();
    }
  });
  deco.reset();
  decoColl.reset();
  Show(0, false);
  if (ShapeController* footprint = area.get()) footprint->gameObject().setActive(false);
  if (CameraControl* camera = CameraControl::main.get()) {
    camera->PrevTarget();
    camera->ResetZoom();
  }
  Subscribe(false);
  // The new place is kept at once, not only at the next save.
  if (EventManager* hub = EventManager::main.get(); hub && present) hub->SaveData();
}

void DecorationCanvas::Sell() {
  DecoClass* editing = deco.get();
  if (editing == nullptr || editing->value <= 0) return;
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Coins");
  // The sale needs the object, so it comes before Close, which clears `deco`.
  editing->Sell();
  Close();
}

void DecorationCanvas::Flip() {
  if (DecoClass* editing = deco.get()) editing->Flip();
}

ENGINE_REGISTER_COMPONENT(DecorationCanvas, "DecorationCanvas") {
  b.op("Close", &DecorationCanvas::Close);
  b.op("Sell", &DecorationCanvas::Sell);
  b.op("Flip", &DecorationCanvas::Flip);
  b.op("Idle", &DecorationCanvas::Idle);
  b.op("MoveTarget", &DecorationCanvas::MoveTarget);
  b.op("TargetActive", &DecorationCanvas::TargetActive);
}

}  // namespace pondaro
