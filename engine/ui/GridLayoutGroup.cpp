/*
 * Derives the grid's columns and rows from the child count and content width, aligns the whole
 * block, then puts each child in its cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup") {}

int GridLayoutGroup::columnCount(float contentWidth) const {
  if (columns > 0) return columns;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return 1;
  // A row has one gap fewer than cells, hence the added spacing: width 430 with cells of 100 and
  // gaps of 10 gives 440 / 110 = 4. The small addend keeps rounding from losing a column.
  return std::max(1, static_cast<int>(std::floor((contentWidth + spacing.x) / step + 1e-4f)));
}

float GridLayoutGroup::place(const std::vector<RectTransform*>& children, const Rect& content) {
  if (children.empty()) return 0;
  const int n = static_cast<int>(children.size());
  const int cols = std::min(columnCount(content.width), n);
  // Rounds up: 7 children in 3 columns need 3 rows.
  const int rows = (n + cols - 1) / cols;
  const Vec2 block{cols * cellSize.x + (cols - 1) * spacing.x,
                   rows * cellSize.y + (rows - 1) * spacing.y};
  const Vec2 offset = alignOffset(block, content);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    put(*children[static_cast<size_t>(i)],
        {content.x + offset.x + col * (cellSize.x + spacing.x),
         content.y + offset.y + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y});
  }
  return block.y;
}

}  // namespace engine
