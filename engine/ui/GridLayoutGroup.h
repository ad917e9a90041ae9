#pragma once

#include "engine/math/Vec2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the children in cells of one size, row by row from the top-left; `columns` fixes the
// number per row (0: as many as fit the width).
class GridLayoutGroup : public LayoutGroup {
 public:
  template <class V>
  void fields(V& v) {
    v("padding", padding);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("columns", columns);
    v("childAlignment", childAlignment);
    v("fitHeight", fitHeight);
  }

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int columns = 0;

  int columnCount(float contentWidth) const;

 protected:
  float place(const std::vector<RectTransform*>& children, const Rect& content) override;
};

}  // namespace engine
