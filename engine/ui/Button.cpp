/*
 * Turns pointer callbacks into button events, invoking the serialized call list before raising the
 * matching code event. Press and click require interactability, but release depends only on
 * pressed_, so a button made non-interactable during a press still reports its release.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "Button") { b.op("Click", &Button::click); }

bool Button::isInteractable() const {
  return interactable && CanvasGroup::stateFor(gameObject()).interactable;
}

void Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
  clicked.raise(*this);
}

void Button::onPointerDown(const PointerEventData&) {
  if (!isInteractable()) return;
  pressed_ = true;
  onPress.invoke();
  pressed.raise(*this);
}

void Button::onPointerUp(const PointerEventData&) {
  if (!pressed_) return;
  pressed_ = false;
  onRelease.invoke();
  released.raise(*this);
}

void Button::onPointerClick(const PointerEventData&) { click(); }

// Drops the press, so a pointer up that arrives later raises no release.
void Button::onDisable() { pressed_ = false; }

void Button::lateUpdate() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  g->tint = !isInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
