/*
 * Builds and adjusts a list of points by separate authoring operations. FillRoomPoints grows the
 * list outward in timed steps, using prevPoint as the index of the point being expanded, while
 * SavePoints replaces the list from tiles and child markers. SlidePoints and SwizzlePoints shift
 * the stored points and then drop those that physics shapes block. Fill steps keep their progress
 * in points and prevPoint, so both must stay consistent between steps.
 */
#include "game/farm/PointLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Grid.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"

namespace pondaro {

namespace {
constexpr int kDirections = 6;
constexpr float kClearance = 0.5f;
constexpr float kSwizzle = 0.2f;
}  // namespace

void PointLayout::awake() {
  newPos = transform().position().xy();
  prevPoint = 0;
}

// Rounding to two decimals (0.866 becomes 0.87) lets the exact comparisons in FillStep and
// RemoveDuplicates recognise a spot reached from different neighbours.
engine::Vec2 PointLayout::Hundredths(engine::Vec2 p) {
  return {engine::mathf::round(p.x * 100) / 100, engine::mathf::round(p.y * 100) / 100};
}

// Adds only the layout's position, so its rotation and scale have no effect on the tested spot.
bool PointLayout::Blocked(engine::Vec2 local, float radius) {
  const engine::Vec2 at = transform().position().xy() + local;
  return !engine::PhysicsWorld::of(world()).overlapCircle(at, radius).empty();
}

void PointLayout::FillRoomPoints() { FillStep(); }

// Tries the six neighbours of one point, then schedules itself for the next index. With an empty
// list it starts from newPos, and the points it adds become the sources of later steps. It ends
// once pointCount points exist or prevPoint reaches pointCount, so a cramped room can yield fewer
// points; a negative pointCount counts as zero.
void PointLayout::FillStep() {
  const size_t wanted = static_cast<size_t>(std::max(pointCount, 0));
  const engine::Vec2 from =
      prevPoint >= 0 && static_cast<size_t>(prevPoint) < points.size()
          ? points[static_cast<size_t>(prevPoint)]
          : newPos - transform().position().xy();  // the points are relative to the layout
  for (int k = 0; k < kDirections && points.size() < wanted; ++k) {
    // Directions are 60 degrees apart: with xDis = 1 and a source at the origin, k = 1 gives (0.5,
    // 0.87).
    const float angle = static_cast<float>(k) * 60 * engine::mathf::Deg2Rad;
    const engine::Vec2 candidate =
        Hundredths(from + engine::Vec2{std::cos(angle), std::sin(angle)} * xDis);
    if (Blocked(candidate, overlapCheck)) continue;
    if (std::find(points.begin(), points.end(), candidate) != points.end()) continue;
    points.push_back(candidate);
  }
  if (points.size() < wanted && prevPoint < pointCount) {
    ++prevPoint;
    invoke("FillRoomPoints", kFillStep, [this] { FillStep(); });
    return;
  }
  // The index goes back to zero so that a later fill expands from the first point again.
  RemoveDuplicates();
  prevPoint = 0;
}

void PointLayout::RemoveDuplicates() {
  std::vector<engine::Vec2> unique;
  for (const engine::Vec2& p : points) {
    if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
  }
  points = std::move(unique);
}

void PointLayout::SavePoints() {
  points.clear();
  if (const engine::Tilemap* map = tilemap.get()) {
    if (const engine::Grid* cells = map->grid()) {
      for (const engine::TileEntry& tile : map->tiles) {
        points.push_back(cells->cellToWorld({tile.x, tile.y}).xy());
      }
    }
  }
  for (engine::Transform* child : transform().children()) {
    const engine::Vec2 local = Hundredths(child->localPosition().xy());
    child->setLocalPosition({local.x, local.y, 0});
    points.push_back(local);
  }
  for (engine::Vec2& p : points) p = Hundredths(p);
}

// Moves points sideways by a quarter of xDis, to the right when |y| / yDis is an exact multiple of
// two and to the left otherwise. With both distances 1, y = 2 moves by +0.25 and y = 1 by -0.25. A
// yDis of zero counts every point as row 0, which avoids the division.
void PointLayout::SlidePoints() {
  for (engine::Vec2& p : points) {
    const float row = yDis != 0 ? std::fabs(p.y) / yDis : 0;
    const float shift = std::fmod(row, 2.0f) > 0 ? -xDis / 4 : xDis / 4;
    p.x += shift;
  }
  RemoveBlocked(kClearance);
}

// Each point moves at most 0.2 in a random direction, and repeated calls add up.
void PointLayout::SwizzlePoints() {
  for (engine::Vec2& p : points) p = p + engine::random().insideUnitCircle() * kSwizzle;
  RemoveBlocked(kClearance);
}

void PointLayout::RemoveBlocked(float radius) {
  std::erase_if(points, [&](engine::Vec2 p) { return Blocked(p, radius); });
}

void PointLayout::Clear() {
  points.clear();
  prevPoint = 0;
  oldPos = engine::Vec2::zero();
  newPos = engine::Vec2::zero();
  for (engine::Transform* child : transform().children()) world().destroy(&child->gameObject());
}

ENGINE_REGISTER_COMPONENT(PointLayout, "PointLayout") {
  b.op("FillRoomPoints", &PointLayout::FillRoomPoints);
  b.op("SavePoints", &PointLayout::SavePoints);
  b.op("SlidePoints", &PointLayout::SlidePoints);
  b.op("SwizzlePoints", &PointLayout::SwizzlePoints);
  b.op("Clear", &PointLayout::Clear);
}

}  // namespace pondaro
