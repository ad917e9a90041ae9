#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Authoring of spawn points: grows a hexagonal set of free points, or collects them from a tile
// map and child markers, then nudges them apart. A holder on the same object takes `points` as
// its fill points.
class PointLayout : public engine::Component {
 public:
  int pointCount = 0;
  int prevPoint = 0;
  engine::Ref<engine::GameObject> fillObj;
  engine::Vec2 oldPos;
  engine::Vec2 newPos;
  std::vector<engine::Vec2> points;
  float yDis = 1;
  float xDis = 1;
  float overlapCheck = 0.5f;
  engine::Ref<engine::Tilemap> tilemap;

  template <class V>
  void fields(V& v) {
    v("pointCount", pointCount);
    v("prevPoint", prevPoint);
    v("fillObj", fillObj);
    v("oldPos", oldPos);
    v("newPos", newPos);
    v("points", points);
    v("yDis", yDis);
    v("xDis", xDis);
    v("overlapCheck", overlapCheck);
    v("tilemap", tilemap);
  }

  // Seconds between the steps of FillRoomPoints.
  static constexpr float kFillStep = 0.2f;

  engine::Vec2 OldPos() const { return oldPos; }
  engine::Vec2 NewPos() const { return newPos; }

  void FillRoomPoints();
  void SavePoints();
  void SlidePoints();
  void SwizzlePoints();
  void Clear();

 protected:
  void awake() override;

 private:
  void FillStep();
  // Whether a collision shape lies within `radius` of a point relative to the layout.
  bool Blocked(engine::Vec2 local, float radius);
  void RemoveBlocked(float radius);
  void RemoveDuplicates();
  static engine::Vec2 Hundredths(engine::Vec2 p);
};

}  // namespace pondaro
