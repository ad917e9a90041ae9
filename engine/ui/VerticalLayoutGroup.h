#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks the children from the top, `spacing` apart; with `controlWidth` each child spans the
// width, otherwise keeps its own and is aligned by childAlignment.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  template <class V>
  void fields(V& v) {
    v("padding", padding);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("controlWidth", controlWidth);
    v("fitHeight", fitHeight);
  }

  float spacing = 0;
  bool controlWidth = true;

 protected:
  float place(const std::vector<RectTransform*>& children, const Rect& content) override;
};

}  // namespace engine
