/*
 * Joins a fence post to another post by drawing a two-point line to it. CollectNeighbours fills
 * the shared list, AimAt turns a chosen post into the offset fencePos, and SetFence draws that
 * offset. CheckFence takes the nearest post, Flip a random one. Only fencePos is saved, so a
 * loaded post redraws its line without searching.
 */
#include "game/farm/FenceControl.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Random.h"
#include "game/farm/ShapeController.h"

namespace pondaro {

// One list serves all posts, so its content is valid only within the call that collected it.
std::vector<engine::Ref<FenceControl>> FenceControl::fences;

namespace {
// A short upward line used in place of a zero offset, which would give the line no length.
const engine::Vec2 kStub{0, 0.1f};
}  // namespace

void FenceControl::FirstActive() {
  DecoClass::FirstActive();
  // SetFence also shows the line, so a post whose line is hidden must not call it here.
  if (LineShown()) SetFence();
}

bool FenceControl::LineShown() const {
  const engine::SplineShape* line = fenceShape.get();
  return line != nullptr && line->gameObject().activeSelf();
}

void FenceControl::ShowLine(bool on) {
  if (engine::SplineShape* line = fenceShape.get()) line->gameObject().setActive(on);
}

void FenceControl::CollectNeighbours() {
  fences.clear();
  const engine::Vec2 here = transform().position().xy();
  for (engine::Shape* shape : engine::PhysicsWorld::of(world()).overlapCircle(here, kReach)) {
    FenceControl* post = shape->gameObject().getComponentInParent<FenceControl>();
    if (post == nullptr || post == this) continue;
    // A post can own several shapes within reach, yet must be listed only once, or Flip would
    // favour it.
    const bool known =
        std::any_of(fences.begin(), fences.end(), [&](const auto& f) { return f.get() == post; });
    if (!known) fences.emplace_back(post);
  }
  std::stable_sort(fences.begin(), fences.end(), [&](const auto& a, const auto& b) {
    return (a->transform().position().xy() - here).sqrMagnitude() <
           (b->transform().position().xy() - here).sqrMagnitude();
  });
}

// Subtracting the line's world position and adding its local one measures the offset from the
// line's parent, provided that is neither rotated nor scaled. With the neighbour at (5, 3), the
// line at (3.2, 3) and its local position (0.2, 0), the result is (2, 0).
void FenceControl::AimAt(const FenceControl& neighbour) {
  const engine::SplineShape* line = fenceShape.get();
  const engine::Vec2 linePos =
      line ? line->transform().position().xy() : transform().position().xy();
  const engine::Vec2 lineLocal = line ? line->transform().localPosition().xy() : engine::Vec2();
  fencePos = neighbour.transform().position().xy() - linePos + lineLocal;
}

void FenceControl::CheckFence() {
  CollectNeighbours();
  if (fences.empty()) {
    fencePos = engine::Vec2::zero();
  } else {
    AimAt(*fences.front());
  }
  fences.clear();
  SetFence();
}

void FenceControl::SetFence() {
  if (fencePos == engine::Vec2::zero()) fencePos = kStub;
  ResortParts();
  ShowLine(true);
  if (engine::SplineShape* line = fenceShape.get()) {
    line->setPoints({engine::Vec2::zero(), fencePos});
    // The redraw has to follow setPoints to pick up the new end.
    ShapeController::Redraw(*line);
  }
}

void FenceControl::ClearFence() {
  fencePos = kStub;
  ShowLine(false);
}

void FenceControl::Flip() {
  ClearFence();
  ShowLine(true);
  CollectNeighbours();
  if (fences.empty()) return;
  const int pick = engine::random().range(0, static_cast<int>(fences.size()));
  AimAt(*fences[static_cast<size_t>(pick)]);
  fences.clear();
  SetFence();
}

void FenceControl::Selected(engine::GameObject* obj) {
  DecoClass::Selected(obj);
  ClearFence();
}

void FenceControl::DeSelected() {
  DecoClass::DeSelected();
  // Selected hides the line. If it is visible again by now, as after a Flip, that choice is kept
  // instead of being replaced by the nearest post.
  if (!LineShown()) CheckFence();
  ResortParts();
}

StoreDataClass FenceControl::ReturnData() {
  SaveName();
  const engine::Vec3 p = transform().position();
  data.i = {value, Hundredths(p.x), Hundredths(p.y), Hundredths(fencePos.x),
            Hundredths(fencePos.y)};
  data.f.clear();
  return data;
}

void FenceControl::SetData(const StoreDataClass& storeData) {
  // All checks come before the first change, so a rejected record leaves name, position and line
  // untouched and only sets value to 1.
  RecordCheck check = CheckRecord(storeData, 5);
  if (!check || !check.count("value", storeData.i[0])
                     .position("fence x", storeData.i[3])
                     .position("fence y", storeData.i[4])) {
    value = 1;
    return;
  }
  RestoreName(storeData);
  value = storeData.i[0];
  RestorePosition(storeData.i[1], storeData.i[2]);
  fencePos = {RecordCheck::fromHundredths(storeData.i[3]),
              RecordCheck::fromHundredths(storeData.i[4])};
  SetFence();
}

ENGINE_REGISTER_COMPONENT(FenceControl, "FenceControl") {
  b.op("Flip", &FenceControl::Flip);
  b.op("CheckFence", &FenceControl::CheckFence);
  b.op("SetFence", &FenceControl::SetFence);
  b.op("ClearFence", &FenceControl::ClearFence);
  b.op("DeSelected", &FenceControl::DeSelected);
}

}  // namespace pondaro
