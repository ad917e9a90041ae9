#pragma once

#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/tutorial/HandMaskUI.h"

namespace pondaro {

// The tutorial's overlay: two input blockers and the two pointing hands. Positions are world
// positions of the overlay's space (screen pixels).
class TutorialCanvas : public engine::Component {
 public:
  enum class HandType { Select = 0, Down = 1 };

  engine::Ref<engine::GameObject> blocker;
  engine::Ref<engine::GameObject> fullBlocker;
  // 0: the tapping hand (Select), 1: the hand pointing down (Down).
  std::vector<engine::Ref<HandMaskUI>> hands;
  engine::Ref<HandMaskUI> currentHand;

  template <class V>
  void fields(V& v) {
    v("blocker", blocker);
    v("fullBlocker", fullBlocker);
    v("hands", hands);
  }

  engine::GameObject* Blocker() const { return blocker.get(); }
  engine::GameObject* FullBlocker() const { return fullBlocker.get(); }
  HandMaskUI* CurrentHand() const { return currentHand.get(); }

  void SetHand(HandType type, engine::Vec3 pos);
  void DisableHand();
  void ResizeHand(int width, int height);

  // A point of the view (0..1 on both axes) in the overlay's space.
  static engine::Vec3 ViewToOverlay(engine::Vec2 viewport);
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::TutorialCanvas::HandType, "Select", "Down");
