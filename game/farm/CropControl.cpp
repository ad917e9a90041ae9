#include "game/farm/CropControl.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Definition.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/CropClass.h"

namespace pondaro {

namespace {

void show(const engine::Ref<engine::GameObject>& layer, bool on) {
  if (engine::GameObject* go = layer.get()) go->setActive(on);
}

int hundredths(float v) { return static_cast<int>(std::trunc(v * 100)); }

}  // namespace

void CropControl::awake() { CropClass::cropTypes = engine::loadAll<CropClass>("Crops/"); }

void CropControl::start() {
  for (const auto& sprite : sortSprite) {
    if (engine::SpriteRenderer* s = sprite.get()) {
      s->setOrder(engine::mathf::roundToInt(-100 * s->transform().position().y));
    }
  }
  SetUp();
}

void CropControl::SetUp() {
  if (state == states::dirt) cropId = 0;
  if (state == states::grass) cropId = 4;
  if (state == states::non) {
    const bool overgrown = engine::random().range(0, 3) == 2;
    state = overgrown ? states::grass : states::plow;
    if (overgrown) cropId = 4;
  }
  SetCropSprite();
  SetVisualDisplays();
}

void CropControl::SetCropSprite() {
  engine::SpriteRenderer* shown = cropSprite.get();
  if (shown == nullptr) return;
  const auto& crops = CropClass::cropTypes;
  const CropClass* crop = cropId >= 0 && static_cast<size_t>(cropId) < crops.size()
                              ? crops[static_cast<size_t>(cropId)].get()
                              : nullptr;
  if (crop == nullptr || crop->cropSprites.empty()) {
    shown->setSprite(engine::AssetRef<engine::Sprite>());
    return;
  }
  const int last = static_cast<int>(crop->cropSprites.size()) - 1;
  shown->setSprite(crop->cropSprites[static_cast<size_t>(std::clamp(growth, 0, last))]);
}

void CropControl::SetVisualDisplays() {
  const bool planted = state == states::crop || state == states::damp || state == states::harvest;
  show(grass, state == states::grass);
  show(dirt, state != states::non);
  show(crop, planted);
  show(damp, state == states::damp);
}

void CropControl::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  engine::log::info("CropControl.CollisionCheck " + (obj ? obj->name() : std::string("none")) +
                    " " + type);
}

StoreDataClass CropControl::ReturnData() {
  const engine::Vec3 p = transform().position();
  StoreDataClass data;
  data.s = {"Crop"};
  data.i = {prefabId, static_cast<int>(state), cropId, growth, hundredths(p.x), hundredths(p.y)};
  return data;
}

void CropControl::SetData(const StoreDataClass& storeData) {
  if (storeData.i.size() == 6) {
    prefabId = storeData.i[0];
    state = static_cast<states>(storeData.i[1]);
    cropId = storeData.i[2];
    growth = storeData.i[3];
    transform().setPosition({storeData.i[4] / 100.0f, storeData.i[5] / 100.0f, 0});
  }
  SetUp();
}

void CropControl::callUpdate() { engine::log::info("CropControl.callUpdate " + name()); }

ENGINE_REGISTER_COMPONENT(CropControl, "CropControl") {}

}  // namespace pondaro
