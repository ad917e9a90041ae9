#pragma once

#include "engine/render/Grid.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Keeps each child object on the origin of the grid cell that contains it.
class SnapToGrid : public engine::Component {
 public:
  engine::Ref<engine::Grid> snapGrid;
  bool snap = false;

  template <class V>
  void fields(V& v) {
    v("snapGrid", snapGrid);
    v("snap", snap);
  }

  void Snap();

 protected:
  void start() override { Snap(); }
  void update() override { Snap(); }
};

}  // namespace pondaro
