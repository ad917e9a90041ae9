#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/IStoreable.h"

namespace game_test {

// A saved farm object for tests: its record is [value, x × 100, y × 100] and [name, label].
class SavedThing : public engine::Component, public pondaro::IStoreable {
 public:
  int value = 0;
  std::string label;
  int updates = 0;

  template <class V>
  void fields(V& v) {
    v("value", value);
    v("label", label);
  }

  pondaro::StoreDataClass ReturnData() override;
  void SetData(const pondaro::StoreDataClass& data) override;
  void callUpdate() override { ++updates; }
};

}  // namespace game_test
