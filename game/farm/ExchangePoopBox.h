#pragma once

#include "game/farm/ExchangeObj.h"

namespace pondaro {

// The intake of a poop box: takes droppings only and, instead of paying coins, adds each one to
// the poop box on the same object.
class ExchangePoopBox : public ExchangeObj {
 public:
  static constexpr int kDroppingId = 9;

  template <class V>
  void fields(V& v) {
    ExchangeObj::fields(v);
  }

  void SetDisplayText() override;
  void CheckItem(DropItemControl* newItem) override;
  void Exchange(int amount, engine::Vec3 pos) override;

 private:
  void FeedBox();
};

}  // namespace pondaro
