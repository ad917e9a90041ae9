#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace ludex {

class Transition;

// Gives the SDK's transitions access to an object's opacity, rectangle and counter text.
class Transitionable : public engine::Component {
 public:
  template <class V>
  void fields(V& v) {
    v("startAlpha", startAlpha);
  }

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Text> text;
  std::vector<std::shared_ptr<Transition>> transitions;
  float startAlpha = 1;
  bool started = false;

  // Takes (or adds) the opacity control and the rectangle and text; runs once.
  void Begin();
  // The current opacity (startAlpha until the control exists).
  float alpha() const;
  void setAlpha(float value);
  // The whole number the text shows, 0 when it shows none.
  int32_t shownInt() const;
  void showInt(int32_t value);

 protected:
  void start() override { Begin(); }
  void onDestroy() override;
};

}  // namespace ludex
