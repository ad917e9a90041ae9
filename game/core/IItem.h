#pragma once

#include "engine/math/Vec3.h"

namespace pondaro {

// Something an animal can eat or take.
class IItem {
 public:
  virtual ~IItem() = default;
  // The item id the thing stands for.
  virtual int ReturnId() = 0;
  // The thing is taken.
  virtual void ItemAction() = 0;
  virtual engine::Vec3 ReturnPos() = 0;
};

}  // namespace pondaro
