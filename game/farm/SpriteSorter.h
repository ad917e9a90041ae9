#pragma once

#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Depth-sorts a fixed set of sprites and sorting groups: the lower one stands, the later it is
// drawn. Placeables call SetSorts again when they are put down.
class SpriteSorter : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SortingGroup>> sorts;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

  template <class V>
  void fields(V& v) {
    v("sorts", sorts);
    v("sprites", sprites);
  }

  // Order -100 y of each entry's own position, to the nearest integer (halves to even).
  void SetSorts();
  static int DepthOrder(float y);

 protected:
  void start() override { SetSorts(); }
};

}  // namespace pondaro
