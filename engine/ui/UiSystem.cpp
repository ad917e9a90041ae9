/*
 * Lays out the canvases each frame, finds the element under the pointer and sends pointer events
 * to its handlers. Hover is updated first, then press, drag and release are handled in that order.
 * A press picks separate targets for down and up, click, and drag, and the later steps work with
 * these until the release clears them. Events go to the nearest object, from the hit element
 * upwards, that has a handler for them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Gathers the active handlers into a list of their own, so a handler that adds components does not
// disturb the loop that calls it.
std::vector<PointerHandler*> handlersOn(GameObject& go, PointerEventKind kind) {
  std::vector<PointerHandler*> out;
  for (const auto& c : go.components()) {
    if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h != nullptr && (h->pointerEvents() & kind) != 0) out.push_back(h);
  }
  return out;
}

// Calls every matching handler on the object, not just the first. A null object is accepted, so
// callers can pass an empty target.
template <class F>
void deliver(GameObject* go, PointerEventKind kind, F&& call) {
  if (go == nullptr || go->isDestroyed()) return;
  for (PointerHandler* h : handlersOn(*go, kind)) call(*h);
}

GameObject* handlerOwner(GameObject* from, PointerEventKind kind) {
  GameObject* owner = nullptr;
  findPointerHandler(from, kind, &owner);
  return owner;
}

// The object itself first, then its parents up to the root; empty for null.
std::vector<GameObject*> chain(GameObject* from) {
  std::vector<GameObject*> out;
  for (Transform* t = from != nullptr ? &from->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    out.push_back(&t->gameObject());
  }
  return out;
}

}  // namespace

// Searches upwards, so a hit on a label inside a larger element reaches that element's handler.
// `owner` may be null; otherwise it is set to null when nothing is found.
PointerHandler* findPointerHandler(GameObject* from, PointerEventKind kind, GameObject** owner) {
  for (Transform* t = from != nullptr ? &from->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    auto handlers = handlersOn(t->gameObject(), kind);
    if (!handlers.empty()) {
      if (owner != nullptr) *owner = &t->gameObject();
      return handlers.front();
    }
  }
  if (owner != nullptr) *owner = nullptr;
  return nullptr;
}

std::vector<GameObject*> UiSystem::raycastAll(const World& world, Vec2 screen) {
  std::vector<Graphic*> hits;
  const auto canvases = Canvas::canvases(world);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->raycast(screen, hits, true);
  std::vector<GameObject*> out;
  for (Graphic* g : hits) out.push_back(&g->gameObject());
  return out;
}

GameObject* UiSystem::raycast(const World& world, Vec2 screen) {
  std::vector<Graphic*> hits;
  const auto canvases = Canvas::canvases(world);
  // Canvases are tried from the last to the first, and the first one with a hit ends the search.
  for (auto it = canvases.rbegin(); it != canvases.rend() && hits.empty(); ++it) {
    (*it)->raycast(screen, hits, false);
  }
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

bool UiSystem::isPointerOverElement(const World& world) {
  return raycast(world, Input::mousePosition().xy()) != nullptr;
}

bool UiSystem::isPointerOverElement() {
  const World* world = World::current();
  return world != nullptr && isPointerOverElement(*world);
}

void UiSystem::beginFrame() {
  World* world = World::current();
  if (world == nullptr) return;
  // Layout comes before the pointer, so hit tests see this frame's rectangles.
  for (Canvas* c : Canvas::canvases(*world)) c->layout();
  pointer(*world);
}

// Forgets all targets without sending an exit, up or end-drag. A button still held afterwards
// causes no release, since pointer() checks pressing_.
void UiSystem::sceneCleared() {
  hovered_ = {};
  pressTarget_ = {};
  clickTarget_ = {};
  dragTarget_ = {};
  pressing_ = false;
  dragging_ = false;
}

void UiSystem::pointer(World& world) {
  const Vec2 position = Input::mousePosition().xy();
  GameObject* hit = raycast(world, position);
  PointerEventData e;
  e.position = position;
  e.delta = position - lastPosition_;
  e.pressPosition = pressPosition_;
  e.hovered = hit;
  updateHover(hit, e);
  // These are separate checks rather than alternatives, so a button that goes down and up within
  // one frame still gets both its press and its release.
  if (Input::getMouseButtonDown(0)) press(hit, e);
  if (pressing_) drag(e);
  if (Input::getMouseButtonUp(0) && pressing_) release(hit, e);
  lastPosition_ = position;
}

void UiSystem::updateHover(GameObject* hit, PointerEventData& e) {
  if (hit == hovered_.get()) return;
  // Elements the pointer left get their exit, those it entered their enter; shared parents neither.
  const auto before = chain(hovered_.get());
  const auto after = chain(hit);
  // Changed before the events go out, so a handler that asks hovered() gets the new element.
  hovered_ = Ref<GameObject>(hit);
  // Moving between two labels in one panel sends an exit to the first and an enter to the second;
  // the panel is in both chains and hears nothing.
  for (GameObject* go : before) {
    if (std::find(after.begin(), after.end(), go) == after.end()) {
      deliver(go, kPointerExit, [&](PointerHandler& h) { h.onPointerExit(e); });
    }
  }
  for (GameObject* go : after) {
    if (std::find(before.begin(), before.end(), go) == before.end()) {
      deliver(go, kPointerEnter, [&](PointerHandler& h) { h.onPointerEnter(e); });
    }
  }
}

void UiSystem::press(GameObject* hit, PointerEventData& e) {
  pressing_ = true;
  dragging_ = false;
  pressPosition_ = e.position;
  // pointer() filled this in from the previous press.
  e.pressPosition = e.position;
  // Each target is looked up by itself and they may differ. For an element inside a ScrollRect
  // that takes down and click but no drag, the first two are the element and the drag target is
  // the ScrollRect.
  pressTarget_ = Ref<GameObject>(handlerOwner(hit, kPointerDown));
  clickTarget_ = Ref<GameObject>(handlerOwner(hit, kPointerClick));
  dragTarget_ = Ref<GameObject>(handlerOwner(hit, kDrag));
  e.pressed = pressTarget_.get() != nullptr ? pressTarget_.get() : clickTarget_.get();
  deliver(pressTarget_.get(), kPointerDown, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void UiSystem::drag(PointerEventData& e) {
  e.pressed = pressTarget_.get() != nullptr ? pressTarget_.get() : clickTarget_.get();
  // Begins once per press, at the threshold or beyond. With 10 pixels, a press at (100, 100)
  // starts dragging at (106, 108), exactly 10 away.
  if (!dragging_ && dragTarget_.get() != nullptr &&
      Vec2::distance(e.position, pressPosition_) >= dragThreshold) {
    dragging_ = true;
    e.dragging = true;
    deliver(dragTarget_.get(), kBeginDrag, [&](PointerHandler& h) { h.onBeginDrag(e); });
    // A drag taken by another element cancels the press: its up comes now, and no click.
    if (dragTarget_.get() != pressTarget_.get() && pressTarget_.get() != nullptr) {
      deliver(pressTarget_.get(), kPointerUp, [&](PointerHandler& h) { h.onPointerUp(e); });
      pressTarget_ = {};
    }
    // An object that takes both drag and click keeps its click, even after a drag.
    if (dragTarget_.get() != clickTarget_.get()) clickTarget_ = {};
  }
  e.dragging = dragging_;
  // The frame that begins a drag also sends its first onDrag, with that frame's movement only and
  // not the whole way from the press.
  if (dragging_ && e.delta != Vec2::zero()) {
    deliver(dragTarget_.get(), kDrag, [&](PointerHandler& h) { h.onDrag(e); });
  }
}

void UiSystem::release(GameObject* hit, PointerEventData& e) {
  e.pressed = pressTarget_.get() != nullptr ? pressTarget_.get() : clickTarget_.get();
  e.dragging = dragging_;
  deliver(pressTarget_.get(), kPointerUp, [&](PointerHandler& h) { h.onPointerUp(e); });
  // The click owner is looked up again under the pointer, so coming up over a different child of
  // the click target still counts.
  if (clickTarget_.get() != nullptr && handlerOwner(hit, kPointerClick) == clickTarget_.get()) {
    deliver(clickTarget_.get(), kPointerClick, [&](PointerHandler& h) { h.onPointerClick(e); });
  }
  if (dragging_) deliver(dragTarget_.get(), kEndDrag, [&](PointerHandler& h) { h.onEndDrag(e); });
  // Cleared only after up, click and end-drag have gone out, in that order, so their handlers can
  // still read the press state.
  pressing_ = false;
  dragging_ = false;
  pressTarget_ = {};
  clickTarget_ = {};
  dragTarget_ = {};
}

}  // namespace engine
