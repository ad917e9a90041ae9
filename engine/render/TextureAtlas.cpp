/*
 * Copies small bitmaps into shared pages and remembers where each went by bitmap id. place()
 * answers from that map or calls pack(), which fills pages row by row. finishPass() then ends the
 * pass, and the caller can use its result to decide on clear(), after which places handed out
 * earlier no longer hold.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

std::optional<TextureAtlas::Place> TextureAtlas::place(const Bitmap& bitmap) {
  // Leaves before full_ can be set, so an oversized picture never makes finishPass() report a lack
  // of room.
  if (bitmap.empty() || bitmap.width() > kMaxSide || bitmap.height() > kMaxSide)
    return std::nullopt;
  if (auto it = places_.find(bitmap.id()); it != places_.end()) return it->second;
  auto placed = pack(bitmap);
  if (!placed) {
    full_ = true;
    return std::nullopt;
  }
  places_.emplace(bitmap.id(), *placed);
  return placed;
}

std::optional<TextureAtlas::Place> TextureAtlas::pack(const Bitmap& bitmap) {
  // One border pixel on each side: a 64x32 picture takes 66x34.
  const int w = bitmap.width() + 2, h = bitmap.height() + 2;
  // The search starts at the first page every time. It ends because a picture of at most 258 with
  // border fits a fresh page.
  for (size_t k = 0;; ++k) {
    if (k == pages_.size()) {
      if (pages_.size() >= kMaxPages) return std::nullopt;
      pages_.push_back({std::make_shared<Bitmap>(kPageSize, kPageSize)});
    }
    Page& page = pages_[k];
    if (page.x + w > kPageSize) {  // next row
      page.x = 0;
      page.y += page.rowHeight;
      page.rowHeight = 0;
    }
    if (page.y + h > kPageSize) continue;
    copyWithBorder(bitmap, *page.bitmap, page.x, page.y);
    constexpr float s = 1.0f / kPageSize;
    // The area skips the border: a 64-wide picture at x 0 starts at 1/1024 and spans 64/1024.
    const Place placed{page.bitmap.get(), Rect((page.x + 1) * s, (page.y + 1) * s,
                                               bitmap.width() * s, bitmap.height() * s)};
    page.x += w;
    page.rowHeight = std::max(page.rowHeight, h);
    page.changed = true;
    return placed;
  }
}

void TextureAtlas::copyWithBorder(const Bitmap& from, Bitmap& to, int x, int y) {
  const int w = from.width(), h = from.height();
  const auto row = [&](int sourceRow, int targetRow) {
    const uint8_t* src = from.data() + static_cast<size_t>(sourceRow) * w * 4;
    uint8_t* dst = to.data() + (static_cast<size_t>(targetRow) * to.width() + x) * 4;
    std::memcpy(dst, src, 4);  // left border
    std::memcpy(dst + 4, src, static_cast<size_t>(w) * 4);
    std::memcpy(dst + 4 + static_cast<size_t>(w) * 4, src + static_cast<size_t>(w - 1) * 4, 4);
  };
  // The first and last rows are written twice, which also fills the corners.
  row(0, y);
  for (int r = 0; r < h; ++r) row(r, y + 1 + r);
  row(h - 1, y + h + 1);
}

bool TextureAtlas::finishPass() {
  for (Page& page : pages_) {
    if (page.changed) page.bitmap->touch();
    page.changed = false;
  }
  return std::exchange(full_, false);
}

void TextureAtlas::clear() {
  places_.clear();
  // Resets the packing position and the changed mark but keeps the bitmap, whose old pixels stay
  // until overwritten.
  for (Page& page : pages_) page = {page.bitmap};
  full_ = false;
}

}  // namespace engine
