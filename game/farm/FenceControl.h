#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/SplineShape.h"
#include "engine/scene/Ref.h"
#include "game/farm/DecoClass.h"

namespace pondaro {

// A fence post: it joins itself to a neighbouring post with a fence line (a spline shape with
// a collider). Its record is [value, x * 100, y * 100, fencePos.x * 100, fencePos.y * 100].
class FenceControl : public DecoClass {
 public:
  engine::Vec2 fencePos{0, 0.1f};
  engine::Ref<engine::SplineShape> fenceShape;
  // Working list of the posts near the one connecting.
  static std::vector<engine::Ref<FenceControl>> fences;

  template <class V>
  void fields(V& v) {
    DecoClass::fields(v);
    v("fencePos", fencePos);
    v("fenceShape", fenceShape);
  }

  // Posts farther than this are not joined.
  static constexpr float kReach = 2.35f;

  void CheckFence();
  void SetFence();
  void ClearFence();
  void Flip() override;
  void Selected(engine::GameObject* obj) override;
  void DeSelected() override;
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;

  bool LineShown() const;

 protected:
  void FirstActive() override;

 private:
  // Other posts whose shapes lie within reach, nearest first.
  void CollectNeighbours();
  void AimAt(const FenceControl& neighbour);
  void ShowLine(bool on);
};

}  // namespace pondaro
