#pragma once

#include "engine/math/Color.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

// A pressable element: `onPress` when the pointer goes down on it, `onRelease` when it comes up,
// `onClick` when it comes up over the button after a press that no drag took. The target graphic
// is tinted while pressed or not interactable. Code listens through the events of the same names.
class Button : public Component, public PointerHandler {
 public:
  template <class V>
  void fields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("onClick", onClick);
    v("onPress", onPress);
    v("onRelease", onRelease);
  }

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  CallList onClick;
  CallList onPress;
  CallList onRelease;

  Event<Button&> clicked;
  Event<Button&> pressed;
  Event<Button&> released;

  Button() = default;
  Button(const Button& o)
      : Component(o),
        PointerHandler(o),
        interactable(o.interactable),
        targetGraphic(o.targetGraphic),
        normalColor(o.normalColor),
        pressedColor(o.pressedColor),
        disabledColor(o.disabledColor),
        onClick(o.onClick),
        onPress(o.onPress),
        onRelease(o.onRelease) {}

  // Own flag and every canvas group above.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  // Clicks from code, as if tapped.
  void click();

  unsigned pointerEvents() const override {
    return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit;
  }
  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerClick(const PointerEventData& e) override;

 protected:
  void lateUpdate() override;
  void onDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine
