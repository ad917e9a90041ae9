#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteImage.h"

namespace engine {
namespace {

Color clampColor(const Color& c) {
  auto f = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
  return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// Culling: a quad whose corners all lie beyond one edge of the target draws nothing.
bool outsideTarget(const Vec2 (&p)[4], float w, float h) {
  const auto all = [&](auto beyond) {
    return beyond(p[0]) && beyond(p[1]) && beyond(p[2]) && beyond(p[3]);
  };
  return all([](Vec2 v) { return v.x <= 0; }) || all([&](Vec2 v) { return v.x >= w; }) ||
         all([](Vec2 v) { return v.y <= 0; }) || all([&](Vec2 v) { return v.y >= h; });
}

// An axis-aligned quad (corners bottom-left, bottom-right, top-right, top-left in target pixels,
// possibly mirrored) that reaches over the target's edge is cut to it, with its uvs. Only the
// visible part is then scaled, and every renderer gets the same picture (software blits round
// the source of a clipped, scaled copy differently from a triangle rasteriser).
void clipToTarget(Vec2 (&p)[4], Vec2 (&uv)[4], float w, float h) {
  const bool aligned = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
  if (!aligned || p[0].x == p[1].x || p[0].y == p[3].y) return;
  const float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
  const float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
  if (x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h) return;
  const float ax = p[0].x, bx = p[1].x, ay = p[0].y, by = p[3].y;
  const float u0 = uv[0].x, u1 = uv[1].x, v0 = uv[0].y, v1 = uv[3].y;
  for (int i = 0; i < 4; ++i) {
    const float x = std::clamp(p[i].x, 0.0f, w), y = std::clamp(p[i].y, 0.0f, h);
    uv[i] = {u0 + (x - ax) / (bx - ax) * (u1 - u0), v0 + (y - ay) / (by - ay) * (v1 - v0)};
    p[i] = {x, y};
  }
}

}  // namespace

const Bitmap* Painter::textBitmap(const std::string& text, int size, bool bold) {
  TextKey key{text, size, bold};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    it = texts_.emplace(std::move(key), CachedText{Font::instance().rasterise(text, size, bold), 0})
             .first;
  }
  it->second.lastFrame = frame_;
  return it->second.bitmap.get();
}

void Painter::dropOldTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Painter::flush(RenderBackend& backend) {
  if (!indices_.empty()) {
    backend.drawTriangles(batchTexture_, vertices_, indices_,
                          batchClipped_ ? &batchClip_ : nullptr);
  }
  vertices_.clear();
  indices_.clear();
}

// Which texture each item draws from: its picture's raster (at the scale it is drawn at) or its
// text, then the picture's place in the atlas when it has one. A second packing pass runs when
// pictures of earlier frames left no room.
void Painter::resolve(const RenderQueue& queue, const Transform& toTarget) {
  const auto& items = queue.items();
  resolved_.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const RenderQueue::Item& item = items[k];
    Resolved& r = resolved_[k];
    r = Resolved{};
    if (item.kind != RenderQueue::Kind::Mesh) {
      for (int i = 0; i < 4; ++i) r.target[i] = toTarget(item, item.corners[i]);
      if (outsideTarget(r.target, toTarget.width, toTarget.height)) {
        r.skip = true;
        continue;
      }
    }
    r.uv = item.kind == RenderQueue::Kind::Quad ? item.uv : Rect(0, 0, 1, 1);
    if (item.kind == RenderQueue::Kind::Text) {
      r.source = textBitmap(queue.text(item), item.pixelSize, item.bold);
      r.skip = r.source == nullptr;
    } else if (item.image) {
      float scale = item.rasterScale;
      if (item.kind == RenderQueue::Kind::Quad) {
        const Vec2* t = r.target;
        const float edge = std::hypot(t[1].x - t[0].x, t[1].y - t[0].y);
        const float edgeV = std::hypot(t[3].x - t[0].x, t[3].y - t[0].y);
        const float natW = item.uv.width * item.image->width();
        const float natH = item.uv.height * item.image->height();
        scale = std::max(natW > 0 ? edge / natW : 1.0f, natH > 0 ? edgeV / natH : 1.0f);
      }
      auto raster = item.image->rasterFor(scale);
      r.source = raster.get();
      frameBitmaps_.push_back(std::move(raster));
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t k = 0; k < items.size(); ++k) placeInAtlas(items[k], resolved_[k]);
    if (!atlas_.finishPass()) break;
    atlas_.clear();
  }
}

// Meshes keep their own texture: their uvs may reach past the picture.
void Painter::placeInAtlas(const RenderQueue::Item& item, Resolved& r) {
  r.texture = r.source;
  if (r.skip || r.source == nullptr || item.kind == RenderQueue::Kind::Mesh) return;
  const std::optional<TextureAtlas::Place> place = atlas_.place(*r.source);
  if (!place) return;
  r.texture = place->page;
  const Rect& a = place->uv;
  const Rect& uv = item.kind == RenderQueue::Kind::Quad ? item.uv : Rect(0, 0, 1, 1);
  r.uv =
      Rect(a.x + uv.x * a.width, a.y + uv.y * a.height, uv.width * a.width, uv.height * a.height);
}

// A quad under the cut-off shader as a grid of cells, each vertex's opacity taken from the
// diagonal gradient at its place (0 at the top-left corner, 2 at the bottom-right).
void Painter::emitMasked(const Vec2 (&target)[4], const Vec2 (&uvs)[4], const Color& tint,
                         const CutoffMask& mask) {
  constexpr int kCells = 16;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const auto along = [](const Vec2(&c)[4], float s, float t) {
    return c[3] + (c[2] - c[3]) * s + (c[0] - c[3]) * t;  // from the top-left corner
  };
  for (int row = 0; row <= kCells; ++row) {
    for (int col = 0; col <= kCells; ++col) {
      const float s = static_cast<float>(col) / kCells, t = static_cast<float>(row) / kCells;
      Color c = tint;
      c.a *= mask.opacityAt(s + t);
      vertices_.push_back({along(target, s, t), along(uvs, s, t), c});
    }
  }
  constexpr uint32_t kRow = kCells + 1;
  for (uint32_t row = 0; row < kCells; ++row) {
    for (uint32_t col = 0; col < kCells; ++col) {
      const uint32_t tl = base + row * kRow + col, tr = tl + 1, bl = tl + kRow, br = bl + 1;
      indices_.insert(indices_.end(), {tl, tr, br, tl, br, bl});
    }
  }
}

void Painter::paint(const RenderQueue& queue, RenderBackend& backend, const ViewTransform& view,
                    const Color& clear) {
  ++frame_;
  frameBitmaps_.clear();
  vertices_.clear();
  indices_.clear();
  const float w = static_cast<float>(backend.width()), h = static_cast<float>(backend.height());
  const Transform toTarget{view, w, h};
  resolve(queue, toTarget);

  backend.beginFrame(clear);
  batchTexture_ = nullptr;
  batchClipped_ = false;
  const auto& items = queue.items();
  for (size_t k = 0; k < items.size(); ++k) {
    const RenderQueue::Item& item = items[k];
    Resolved& r = resolved_[k];
    if (r.skip) continue;
    Rect clip;
    if (item.clipped)
      clip = Rect(item.clip.x, h - item.clip.yMax(), item.clip.width, item.clip.height);
    if (r.texture != batchTexture_ || item.clipped != batchClipped_ ||
        (item.clipped && !(clip == batchClip_))) {
      flush(backend);
      batchTexture_ = r.texture;
      batchClipped_ = item.clipped;
      batchClip_ = clip;
    }
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    if (item.kind == RenderQueue::Kind::Mesh) {
      for (uint32_t i = 0; i < item.vertexCount; ++i) {
        const DrawVertex& v = queue.vertices()[item.firstVertex + i];
        vertices_.push_back({toTarget(item, v.position), v.uv, clampColor(v.color * item.color)});
      }
      for (uint32_t i = 0; i < item.indexCount; ++i) {
        indices_.push_back(base + queue.indices()[item.firstIndex + i]);
      }
      continue;
    }
    const Color tint = clampColor(item.color);
    // uv: corner 0 is bottom-left, which is the picture's lower edge (uv y grows downwards).
    const Rect& uv = r.uv;
    Vec2 uvs[4] = {{uv.xMin(), uv.yMax()},
                   {uv.xMax(), uv.yMax()},
                   {uv.xMax(), uv.yMin()},
                   {uv.xMin(), uv.yMin()}};
    if (item.masked) {
      emitMasked(r.target, uvs, tint, item.mask);
      continue;
    }
    clipToTarget(r.target, uvs, w, h);
    // Top-left first: the software renderer copies a quad so wound as a rectangle instead of
    // rasterising two triangles.
    for (int i = 3; i >= 0; --i) vertices_.push_back({r.target[i], uvs[i], tint});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  flush(backend);
  backend.endFrame();
  dropOldTexts();
}

}  // namespace engine
