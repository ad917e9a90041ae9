#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Rect.h"

namespace engine {

// Packs small pictures (sprite rasters, text) into shared pages as they are first drawn, so that
// quads of different pictures share one texture and draw in one batch. Each picture keeps a
// border of its own edge pixels, so that filtering never reaches a neighbour. Pages that took new
// pictures are marked changed once, at the end of the packing pass, for backends to upload again.
class TextureAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxSide = 256;  // larger pictures keep their own texture
  static constexpr size_t kMaxPages = 4;

  struct Place {
    const Bitmap* page = nullptr;
    Rect uv;  // the picture's area in the page, normalised
  };

  // Where the picture is, packed on first use; nullopt when it keeps its own texture (too large,
  // or no room left until the atlas is cleared).
  std::optional<Place> place(const Bitmap& bitmap);
  // Ends a packing pass: changed pages get a new id. True when some picture found no room.
  bool finishPass();
  // Forgets every picture (pages are reused), for when pictures of past frames fill the pages.
  void clear();

  size_t pageCount() const { return pages_.size(); }
  size_t pictureCount() const { return places_.size(); }

 private:
  struct Page {
    std::shared_ptr<Bitmap> bitmap;
    int x = 0, y = 0, rowHeight = 0;  // shelf packing: the free spot of the current row
    bool changed = false;
  };
  std::optional<Place> pack(const Bitmap& bitmap);
  static void copyWithBorder(const Bitmap& from, Bitmap& to, int x, int y);

  std::vector<Page> pages_;
  std::unordered_map<uint64_t, Place> places_;  // by bitmap id (a rewritten bitmap is new)
  bool full_ = false;
};

}  // namespace engine
