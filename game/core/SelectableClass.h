#pragma once

#include "engine/scene/GameObject.h"

namespace pondaro {

// Things the player selects by touch: placed objects, animals, eggs.
class SelectableClass {
 public:
  virtual ~SelectableClass() = default;
  // Selected by `obj`, or deselected when it is null.
  virtual void Selected(engine::GameObject* obj) = 0;
  // Shows the pointing hand on this object.
  virtual void SetHintHand() = 0;
};

}  // namespace pondaro
