/*
 * Gives area placeables their shared behaviour: finding the crop plots beside them, timing work
 * steps, showing the area and sign, and saving. StartWorking prepares the display and starts the
 * repeating CheckCrops, which derived kinds override along with SetDisplay and Interaction. The
 * area's position is always derived from the object's position, areaDir and range, so a change to
 * any of these needs PlaceArea before the sprite matches.
 */
#include "game/farm/AreaDeco.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/farm/CropControl.h"
#include "game/screens/GenericUIDisplay.h"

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
    // A plot with several shapes in the box is found once per shape, so repeats are dropped. The
    // linear search keeps the order in which plots were first met.
    if (plot != nullptr && std::find(plots.begin(), plots.end(), plot) == plots.end()) {
      plots.push_back(plot);
    }
  }
  return plots;
}

void AreaDeco::StartWorking() {
  // The group is looked up before SetDisplay runs, so an override can already change the sign's
  // opacity.
  if (GenericUIDisplay* sign = display.get(); sign && !displayGroup) {
    displayGroup = sign->getComponent<engine::CanvasGroup>();
  }
  areaColor.a = 0;
  SetDisplay();
  if (amount > 0) RestartSteps();
}

void AreaDeco::RestartSteps() {
  // Cancelling first keeps a restart from leaving two repeating steps running. The first check
  // comes after one full timeStep.
  cancelInvoke("CheckCrops");
  invokeRepeating("CheckCrops", timeStep, timeStep, [this] { CheckCrops(); });
}

void AreaDeco::onCollisionEnter(const engine::Contact& contact) {
  if (contact.otherObject != nullptr && contact.otherObject->compareTag("Farmer")) {
    Interaction(contact.otherObject);
  }
}

void AreaDeco::onTriggerStay(const engine::Contact& contact) {
  if (contact.otherObject == nullptr) return;
  SignAlpha(contact.otherObject->compareTag("Farmer") ? 1.0f : 0.0f);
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
  // Scaling by frame time makes the fade independent of frame rate: alpha 0.5 at 2 per second over
  // a 0.1 s frame becomes 0.3. It stops at 0.
  if (a > 0) AreaAlpha(std::max(0.0f, a - perSecond * engine::Time::deltaTime()));
}

void AreaDeco::SignAlpha(float alpha) {
  if (engine::CanvasGroup* group = displayGroup.get()) group->alpha = alpha;
}

void AreaDeco::FadeSign(float perSecond) {
  engine::CanvasGroup* group = displayGroup.get();
  if (group != nullptr && group->alpha > 0) {
    group->alpha = std::max(0.0f, group->alpha - perSecond * engine::Time::deltaTime());
  }
}

bool AreaDeco::StepDue() {
  // Without stock the counter stands still and resumes from the same value once amount is
  // positive.
  if (amount <= 0) return false;
  timeCount += engine::Time::deltaTime();
  if (timeCount < timeStep) return false;
  // Counting restarts from zero: with timeStep 1, a count of 0.98 plus a 0.05 s frame is due, and
  // the extra 0.03 is not carried over.
  timeCount = 0;
  return true;
}

void AreaDeco::PlaceArea(float alpha) {
  engine::SpriteRenderer* sprite = area.get();
  if (sprite == nullptr) return;
  engine::Transform& t = sprite->transform();
  t.setLocalScale({range, range, 1});
  t.setPosition(AreaCenter());
  // Alpha 0 is a real value that makes the area clear; only a negative one leaves the sprite's
  // colour untouched.
  if (alpha >= 0) {
    engine::Color c = areaColor;
    c.a = alpha;
    sprite->setColor(c);
  }
}

void AreaDeco::TurnArea(float alpha) {
  flip = !flip;
  ApplyFlip();
  // The direction must change before PlaceArea, which reads it through AreaCenter. Each turn also
  // toggles the mirroring, so two turns restore the mirroring but move the area two sides on.
  areaDir = NextDir(areaDir);
  PlaceArea(alpha);
}

void AreaDeco::Flip() { TurnArea(-1); }

void AreaDeco::Selected(engine::GameObject* obj) {
  DecoClass::Selected(obj);
  AreaAlpha(1);
}

void AreaDeco::DeSelected() {
  DecoClass::DeSelected();
  AreaAlpha(0);
  ResortParts();
}

std::vector<int32_t> AreaDeco::RecordHead() const {
  const engine::Vec3 p = transform().position();
  return {value, Hundredths(p.x), Hundredths(p.y)};
}

bool AreaDeco::RestoreHead(const StoreDataClass& storeData, size_t minimum, size_t dirAt) {
  const std::vector<int32_t>& i = storeData.i;
  // All checks come before any restoring, so a rejected record changes nothing but value, which is
  // set to 1. The first four integers are read without a further size check, so minimum must be at
  // least 4.
  RecordCheck check = CheckRecord(storeData, minimum);
  if (check) check.count("value", i[0]).count("amount", i[3]);
  // With dirAt 4 the direction is i[4] and the flag i[5]. A record of five integers passes without
  // a flag check.
  if (check && i.size() > dirAt) {
    check.range("direction", i[dirAt], 0, static_cast<int>(dir::center));
  }
  if (check && i.size() > dirAt + 1) check.flag("flip", i[dirAt + 1]);
  if (!check) {
    value = 1;
    return false;
  }
  RestoreName(storeData);
  value = storeData.i[0];
  RestorePosition(storeData.i[1], storeData.i[2]);
  amount = storeData.i[3];
  return true;
}

void AreaDeco::RestoreFlipAt(const StoreDataClass& storeData, size_t index) {
  // A record too short for the flag leaves the current mirroring as it is.
  if (storeData.i.size() <= index) return;
  flip = storeData.i[index] > 0;
  ApplyFlip();
}

StoreDataClass AreaDeco::ReturnData() {
  SaveName();
  data.i = RecordHead();
  // The order must match SetData. For example, value 1 at (1.5, -2) with 7 units, facing down and
  // unflipped, gives 1, 150, -200, 7, the number of down, 0.
  data.i.insert(data.i.end(), {amount, static_cast<int32_t>(areaDir), flip ? 1 : 0});
  data.f.clear();
  return data;
}

void AreaDeco::SetData(const StoreDataClass& storeData) {
  // The minimum of 5 guarantees that i[4] exists, and RestoreHead has checked its range, so the
  // cast below yields a declared direction.
  if (!RestoreHead(storeData, 5, 4)) return;
  areaDir = static_cast<dir>(storeData.i[4]);
  RestoreFlipAt(storeData, 5);
}

}  // namespace pondaro
