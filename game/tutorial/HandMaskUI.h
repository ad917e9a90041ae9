#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace pondaro {

// A pointing hand that carries a highlight frame. The frame follows the hand; its size is the
// size of the highlighted area.
class HandMaskUI : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> blackBackground;
  engine::Ref<engine::RectTransform> specificRect;
  std::vector<engine::Ref<engine::RectTransform>> rects;
  // Shown exactly while the frame is hidden.
  engine::Ref<engine::RectTransform> fullBackground;
  float sizeMultiplier = 1;
  engine::Vec3 orignalPosition;
  engine::Ref<engine::RectTransform> rect;
  bool onSpecificScale = false;

  template <class V>
  void fields(V& v) {
    v("blackBackground", blackBackground);
    v("specificRect", specificRect);
    v("rects", rects);
    v("fullBackground", fullBackground);
    v("sizeMultiplier", sizeMultiplier);
    v("rect", rect);
    v("onSpecificScale", onSpecificScale);
  }

  void UpdatePosition(engine::Vec3 newPos);
  void SetBackgroundSize(int width, int height);
  void EnableBackGround(bool state);
  void ToggleBackground(bool value);

  static constexpr float kShownFrameSize = 100;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Vec2 FirstSize() const;
  void SetFrameSize(engine::Vec2 size);
};

}  // namespace pondaro
