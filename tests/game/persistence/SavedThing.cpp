/*
 * Turns a test component into a save record and back, with x and y as whole hundredths, so 1.5 is
 * stored as 150.
 */
#include "SavedThing.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game_test {

pondaro::StoreDataClass SavedThing::ReturnData() {
  const engine::Vec3 p = transform().position();
  pondaro::StoreDataClass data;
  data.i = {value, static_cast<int>(p.x * 100), static_cast<int>(p.y * 100)};
  data.s = {gameObject().name(), label};
  return data;
}

void SavedThing::SetData(const pondaro::StoreDataClass& data) {
  // A record with another number of ints leaves value and position as they are; z comes back as 0.
  if (data.i.size() == 3) {
    value = data.i[0];
    transform().setPosition({data.i[1] / 100.0f, data.i[2] / 100.0f, 0});
  }
  if (data.s.size() == 2) label = data.s[1];
}

ENGINE_REGISTER_COMPONENT(SavedThing, "SavedThing") {}

}  // namespace game_test
