#pragma once

#include <vector>

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  template <class V>
  void fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

// Places the active children of its element; the canvas runs it during layout, before the
// children lay out themselves. With `fitHeight` the element's height follows its content (what a
// scroll view's content needs).
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAlignment childAlignment = TextAlignment::TopLeft;
  bool fitHeight = false;

  void arrange(RectTransform& self);

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;
  // Places the children inside `content` (the rectangle less padding, in the element's units,
  // measured from its top-left corner with y growing down); returns the height they take.
  virtual float place(const std::vector<RectTransform*>& children, const Rect& content) = 0;
  // Puts a child at a box given from the top-left of the content, keeping its pivot.
  static void put(RectTransform& child, const Rect& box);
  // Offsets that align a block of the given size inside the content, by childAlignment.
  Vec2 alignOffset(Vec2 block, const Rect& content) const;
};

}  // namespace engine
