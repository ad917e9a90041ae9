#include "game/farm/AreaDeco.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/farm/CropControl.h"

namespace pondaro {

engine::Vec3 AreaDeco::AreaCenter() const {
  return transform().position() + Direction(areaDir) * range;
}

std::vector<CropControl*> AreaDeco::CropsInArea() {
  std::vector<CropControl*> plots;
  const engine::Vec3 c = AreaCenter();
  for (engine::Shape* shape :
       engine::PhysicsWorld::of(world()).overlapBox(c.xy(), {range, range})) {
    CropControl* plot = shape->gameObject().getComponentInParent<CropControl>();
    if (plot != nullptr && std::find(plots.begin(), plots.end(), plot) == plots.end()) {
      plots.push_back(plot);
    }
  }
  return plots;
}

void AreaDeco::ApplyFlip() {
  if (engine::Transform* body = FirstChild()) body->setLocalScale(MirrorScale(flip));
}

void AreaDeco::AreaAlpha(float alpha) {
  if (engine::SpriteRenderer* sprite = area.get()) sprite->setOpacity(alpha);
}

float AreaDeco::CurrentAreaAlpha() const {
  const engine::SpriteRenderer* sprite = area.get();
  return sprite ? sprite->opacity() : 0;
}

void AreaDeco::FadeArea(float perSecond) {
  const float a = CurrentAreaAlpha();
  if (a > 0) AreaAlpha(std::max(0.0f, a - perSecond * engine::Time::deltaTime()));
}

void AreaDeco::PlaceArea(float alpha) {
  engine::SpriteRenderer* sprite = area.get();
  if (sprite == nullptr) return;
  engine::Transform& t = sprite->transform();
  t.setLocalScale({range, range, 1});
  t.setPosition(AreaCenter());
  if (alpha >= 0) {
    engine::Color c = areaColor;
    c.a = alpha;
    sprite->setColor(c);
  }
}

void AreaDeco::TurnArea(float alpha) {
  flip = !flip;
  ApplyFlip();
  areaDir = NextDir(areaDir);
  PlaceArea(alpha);
}

void AreaDeco::Flip() { TurnArea(1); }

std::vector<int32_t> AreaDeco::RecordHead() const {
  const engine::Vec3 p = transform().position();
  return {value, Hundredths(p.x), Hundredths(p.y)};
}

bool AreaDeco::RestoreHead(const StoreDataClass& storeData, size_t minimum) {
  if (storeData.s.empty() || storeData.i.size() < minimum) {
    value = 1;
    return false;
  }
  RestoreName(storeData);
  value = storeData.i[0];
  RestorePosition(storeData.i[1], storeData.i[2]);
  return true;
}

void AreaDeco::RestoreFlipAt(const StoreDataClass& storeData, size_t index) {
  if (storeData.i.size() <= index) return;
  flip = storeData.i[index] > 0;
  ApplyFlip();
}

}  // namespace pondaro
