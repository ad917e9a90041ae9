/*
 * Answers which drawables may show in a view by hashing world rectangles into square cells. Adding
 * or marking only queues an entry; query() first places the queued ones, then gathers candidates
 * from the cells, the large list and the unbounded list. Entries hold their own positions in these
 * lists, so every move of an entry must update them. The query number stamped on each entry keeps
 * answers free of duplicates and tells remove() whether to look in the current answer.
 */
#include "engine/render/DrawableGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Drawable.h"

namespace engine {
namespace {

// The cell of a coordinate, kept far inside int so that spans of cells can be counted.
int cellOf(float v) {
  // Floor, not truncation, keeps cells equal in size across zero: with a side of 2, -0.5 falls in
  // cell -1 and 0.5 in cell 0.
  const double c = std::floor(static_cast<double>(v) / DrawableGrid::kCellSize);
  return static_cast<int>(std::clamp(c, -1e9, 1e9));
}

bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

// Fills the gap with the last entry; order within a cell does not matter.
void eraseFrom(std::vector<DrawableGrid::Entry*>& cell, const DrawableGrid::Entry* entry) {
  const auto it = std::find(cell.begin(), cell.end(), entry);
  if (it == cell.end()) return;
  *it = cell.back();
  cell.pop_back();
}

}  // namespace

uint64_t DrawableGrid::key(int x, int y) {
  // Going through uint32_t stops a negative y from spreading its sign into the x half: (1, -1)
  // gives 0x00000001FFFFFFFF.
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

void DrawableGrid::add(Entry& entry) { mark(entry); }

void DrawableGrid::mark(Entry& entry) {
  // Marking repeatedly between queries queues the entry once, so its bounds are taken once.
  if (entry.pending != kNone) return;
  entry.pending = pending_.size();
  pending_.push_back(&entry);
}

void DrawableGrid::remove(Entry& entry) {
  // Nulled rather than erased, so the positions stored in other pending entries stay right.
  if (entry.pending != kNone) pending_[entry.pending] = nullptr;
  entry.pending = kNone;
  // The stamp alone is not enough: a new entry has stamp 0, as the grid does before its first
  // query, so the slot is checked too.
  if (entry.query == query_ && entry.answer < answer_.size() && answer_[entry.answer] == &entry)
    answer_[entry.answer] = nullptr;
  unlist(entry);
}

void DrawableGrid::place(Entry& entry) {
  const std::optional<Rect> bounds = entry.drawable->worldBounds();
  if (!bounds || !finite(*bounds)) {
    if (entry.where != Entry::Where::Always) listIn(always_, entry, Entry::Where::Always);
    return;
  }
  // Stored even if the cells turn out unchanged, because query() tests these exact bounds.
  entry.bounds = *bounds;
  const int x0 = cellOf(bounds->xMin()), x1 = cellOf(bounds->xMax());
  const int y0 = cellOf(bounds->yMin()), y1 = cellOf(bounds->yMax());
  // Both ends count: x from 0 to 5 and y from 0 to 1 cover cells 0 to 2 and 0 to 0, three in all.
  const long cells = (static_cast<long>(x1) - x0 + 1) * (static_cast<long>(y1) - y0 + 1);
  if (cells > kMaxCells) {
    if (entry.where != Entry::Where::Large) listIn(large_, entry, Entry::Where::Large);
    return;
  }
  if (entry.where == Entry::Where::Cells && entry.x0 == x0 && entry.y0 == y0 && entry.x1 == x1 &&
      entry.y1 == y1)
    return;
  // Must run before the new range is stored, since it finds the old cells through the entry's x0
  // to y1.
  unlist(entry);
  entry.where = Entry::Where::Cells;
  entry.x0 = x0, entry.y0 = y0, entry.x1 = x1, entry.y1 = y1;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) cells_[key(x, y)].push_back(&entry);
  }
}

void DrawableGrid::listIn(std::vector<Entry*>& list, Entry& entry, Entry::Where where) {
  unlist(entry);
  entry.where = where;
  entry.index = list.size();
  list.push_back(&entry);
}

void DrawableGrid::unlist(Entry& entry) {
  switch (entry.where) {
    case Entry::Where::Nowhere:
      return;
    case Entry::Where::Cells:
      for (int x = entry.x0; x <= entry.x1; ++x) {
        for (int y = entry.y0; y <= entry.y1; ++y) {
          const auto it = cells_.find(key(x, y));
          if (it == cells_.end()) continue;
          eraseFrom(it->second, &entry);
          // Dropping empty cells keeps cells_.size() the number of occupied ones, which query()
          // compares with the view.
          if (it->second.empty()) cells_.erase(it);
        }
      }
      break;
    case Entry::Where::Large:
    case Entry::Where::Always: {
      std::vector<Entry*>& list = entry.where == Entry::Where::Large ? large_ : always_;
      // The last entry takes over the freed slot and learns its new index; this also holds when
      // the removed entry is itself the last.
      list[entry.index] = list.back();
      list[entry.index]->index = entry.index;
      list.pop_back();
      break;
    }
  }
  entry.where = Entry::Where::Nowhere;
}

// Once per query and entry, however many of the cells in view list it.
void DrawableGrid::take(Entry& entry) {
  if (entry.query == query_) return;
  entry.query = query_;
  entry.answer = answer_.size();
  answer_.push_back(&entry);
}

const std::vector<DrawableGrid::Entry*>& DrawableGrid::query(const Rect& view) {
  // worldBounds() runs inside this loop, so it must not mark or add drawables, which would grow
  // the list being walked.
  for (Entry* e : pending_) {
    if (e == nullptr) continue;
    e->pending = kNone;
    place(*e);
  }
  pending_.clear();
  // Raised before anything is taken, so that stamps from the previous query no longer match.
  ++query_;
  answer_.clear();
  const int x0 = cellOf(view.xMin()), x1 = cellOf(view.xMax());
  const int y0 = cellOf(view.yMin()), y1 = cellOf(view.yMax());
  const long inView = (static_cast<long>(x1) - x0 + 1) * (static_cast<long>(y1) - y0 + 1);
  if (inView > static_cast<long>(cells_.size())) {
    // A view wider than the listed world: walk what is listed instead of the empty cells.
    for (auto& [k, cell] : cells_) {
      for (Entry* e : cell) {
        if (e->bounds.overlaps(view)) take(*e);
      }
    }
  } else {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        const auto it = cells_.find(key(x, y));
        if (it == cells_.end()) continue;
        for (Entry* e : it->second) {
          if (e->bounds.overlaps(view)) take(*e);
        }
      }
    }
  }
  for (Entry* e : large_) {
    if (e->bounds.overlaps(view)) take(*e);
  }
  for (Entry* e : always_) take(*e);
  return answer_;
}

void DrawableGrid::sortAnswer() {
  // The nulls must go first, as the comparison reads both entries.
  std::erase(answer_, nullptr);
  std::sort(answer_.begin(), answer_.end(),
            [](const Entry* a, const Entry* b) { return a->serial < b->serial; });
  // Sorting moved the entries, and remove() needs their current places to null the right one while
  // the answer is being walked.
  for (size_t i = 0; i < answer_.size(); ++i) answer_[i]->answer = i;
}

}  // namespace engine
