#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

class Drawable;

// The drawables of a world by the world rectangle each one covers, listed in the square cells it
// overlaps, so that a frame looks only at the cells in view. A drawable is placed again only after
// it was marked (it joined, moved or changed its picture), at the next query; one that covers too
// many cells is tested on every query, and one without bounds is in every answer.
class DrawableGrid {
 public:
  struct Entry {
    Drawable* drawable = nullptr;
    uint64_t serial = 0;  // registration order
    Rect bounds;
    enum class Where : uint8_t { Nowhere, Cells, Large, Always };
    Where where = Where::Nowhere;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the cells it is listed in, when in cells
    size_t index = 0;                      // in the large or the always list
    size_t pending = kNone;                // in the list of those to place again
    uint32_t query = 0;                    // the last query that answered it
    size_t answer = 0;                     // its place in that answer
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // World units a side: a few crop plots.
  static constexpr float kCellSize = 2;
  // Listed in more cells than this, it is tested on every query instead.
  static constexpr long kMaxCells = 64;

  void add(Entry& entry);
  void remove(Entry& entry);
  void mark(Entry& entry);

  // Those whose bounds overlap `view`, and those without bounds, each once and stamped with the
  // query's number. Valid until the next query; an entry removed meanwhile is nulled in it.
  const std::vector<Entry*>& query(const Rect& view);
  uint32_t lastQuery() const { return query_; }
  // Puts the last answer in registration order.
  void sortAnswer();

 private:
  using Cell = std::vector<Entry*>;
  static uint64_t key(int x, int y);
  void place(Entry& entry);
  void unlist(Entry& entry);
  void listIn(std::vector<Entry*>& list, Entry& entry, Entry::Where where);
  void take(Entry& entry);

  std::unordered_map<uint64_t, Cell> cells_;
  std::vector<Entry*> large_;
  std::vector<Entry*> always_;
  std::vector<Entry*> pending_;
  std::vector<Entry*> answer_;
  uint32_t query_ = 0;
};

}  // namespace engine
