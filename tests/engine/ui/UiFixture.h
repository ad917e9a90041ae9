#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// A world with the presentation systems on the null backend, a 540 × 960 screen (canvas scale
// 0.5 from 1080 × 1920) and a canvas.
class UiWorld {
 public:
  UiWorld() {
    Screen::reset();
    Input::reset();
    installPresentation(world, nullptr);
    canvas = world.createObject("Canvas")->addComponent<Canvas>();
    canvas->gameObject().addComponent<RectTransform>();
  }
  ~UiWorld() {
    Input::reset();
    Screen::reset();
  }

  // An element with an image; `rect` is (x, y, w, h) in canvas units from the parent's
  // bottom-left corner.
  GameObject* element(const std::string& name, Rect rect, GameObject* parent = nullptr) {
    GameObject* go =
        world.createObject(name, parent != nullptr ? &parent->transform() : &canvas->transform());
    auto* rt = go->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = rect.min();
    rt->sizeDelta = rect.size();
    go->addComponent<Image>();
    return go;
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  }
  // Canvas units to screen pixels (scale 0.5).
  static Vec2 px(float x, float y) { return {x * 0.5f, y * 0.5f}; }

  World world;
  Canvas* canvas = nullptr;
};

// Records every pointer notification its element gets, as "kind name".
class PointerLog : public Component, public PointerHandler {
 public:
  explicit PointerLog(std::vector<std::string>* out = nullptr, unsigned mask = kAllPointerEvents)
      : out_(out), mask_(mask) {}
  unsigned pointerEvents() const override { return mask_; }
  void onPointerDown(const PointerEventData&) override { add("down"); }
  void onPointerUp(const PointerEventData&) override { add("up"); }
  void onPointerEnter(const PointerEventData&) override { add("enter"); }
  void onPointerExit(const PointerEventData&) override { add("exit"); }
  void onPointerClick(const PointerEventData&) override { add("click"); }
  void onBeginDrag(const PointerEventData&) override { add("begin-drag"); }
  void onDrag(const PointerEventData&) override { add("drag"); }
  void onEndDrag(const PointerEventData&) override { add("end-drag"); }

 private:
  void add(const char* kind) {
    if (out_ != nullptr) out_->push_back(std::string(kind) + " " + gameObject().name());
  }
  std::vector<std::string>* out_;
  unsigned mask_;
};

}  // namespace engine::testing
