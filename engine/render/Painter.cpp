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
    // Per pixel first: on whole pixels of an exact raster the cut stays on whole texels.
    uv[i] = {u0 + (x - ax) * ((u1 - u0) / (bx - ax)), v0 + (y - ay) * ((v1 - v0) / (by - ay))};
    p[i] = {x, y};
  }
}

// A quad's corner uvs: corner 0 is bottom-left, which is the picture's lower edge (uv y grows
// downwards).
void quadUvs(const Rect& uv, Vec2 (&out)[4]) {
  out[0] = {uv.xMin(), uv.yMax()};
  out[1] = {uv.xMax(), uv.yMax()};
  out[2] = {uv.xMax(), uv.yMin()};
  out[3] = {uv.xMin(), uv.yMin()};
}

// An upright quad moved to whole pixels at its top-left corner (x0, y0) and made w x h pixels,
// keeping its mirroring.
void snapCorners(Vec2 (&t)[4], float x0, float y0, float w, float h) {
  const float left = std::round(x0), right = left + w;
  const float top = std::round(y0), bottom = top + h;
  const bool mirroredX = t[0].x > t[1].x, mirroredY = t[0].y < t[3].y;
  t[0].x = t[3].x = mirroredX ? right : left;
  t[1].x = t[2].x = mirroredX ? left : right;
  t[0].y = t[1].y = mirroredY ? top : bottom;
  t[2].y = t[3].y = mirroredY ? bottom : top;
}

}  // namespace

const Font::GlyphLine* Painter::textLine(const std::string& text, int size, bool bold) {
  TextKey key{text, size, bold};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    it = texts_.emplace(std::move(key), CachedText{Font::instance().layoutGlyphs(text, size, bold)})
             .first;
  }
  it->second.lastFrame = frame_;
  const Font::GlyphLine& line = it->second.line;
  return line.cells.empty() || line.width <= 0 || line.height <= 0 ? nullptr : &line;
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
  glyphs_.clear();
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
    r.pictureUv = item.kind == RenderQueue::Kind::Quad ? item.uv : Rect(0, 0, 1, 1);
    if (item.kind == RenderQueue::Kind::Text) {
      r.line = textLine(queue.text(item), item.pixelSize, item.bold);
      r.skip = r.line == nullptr;
      if (r.skip) continue;
      r.firstGlyph = static_cast<uint32_t>(glyphs_.size());
      for (const Font::GlyphCell& c : r.line->cells) glyphs_.push_back({c.bitmap.get(), c.x});
    } else if (item.image && !fitExactly(item, r)) {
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
  if (r.line != nullptr && !r.skip) return placeGlyphs(r);
  r.texture = r.source;
  r.uv = r.pictureUv;
  if (r.skip || r.source == nullptr || item.kind == RenderQueue::Kind::Mesh) return;
  const std::optional<TextureAtlas::Place> place = atlas_.place(*r.source);
  if (!place) return;
  r.texture = place->page;
  const Rect& a = place->uv;
  const Rect& uv = r.pictureUv;
  r.uv =
      Rect(a.x + uv.x * a.width, a.y + uv.y * a.height, uv.width * a.width, uv.height * a.height);
}

void Painter::placeGlyphs(Resolved& r) {
  for (size_t k = 0; k < r.line->cells.size(); ++k) {
    GlyphQuad& g = glyphs_[r.firstGlyph + k];
    const std::optional<TextureAtlas::Place> place = atlas_.place(*g.bitmap);
    g.texture = place ? place->page : g.bitmap;
    g.uv = place ? place->uv : Rect(0, 0, 1, 1);
  }
}

// An upright quad of a vector picture drawn from a raster of exactly its size: the picture's
// region on whole raster pixels, its corners moved to whole target pixels (less than half a pixel)
// with the same size in pixels. False (nothing changed) when it does not apply or there is no such
// raster yet.
bool Painter::fitExactly(const RenderQueue::Item& item, Resolved& r) {
  Vec2(&t)[4] = r.target;
  const Rect& uv = item.uv;
  if (item.kind != RenderQueue::Kind::Quad || item.masked || !item.image->vector()) return false;
  if (t[0].y != t[1].y || t[2].y != t[3].y || t[0].x != t[3].x || t[1].x != t[2].x) return false;
  if (!(uv.width > 0 && uv.height > 0)) return false;
  const float x0 = std::min(t[0].x, t[1].x), x1 = std::max(t[0].x, t[1].x);
  const float y0 = std::min(t[0].y, t[3].y), y1 = std::max(t[0].y, t[3].y);
  const long fullW = std::lround((x1 - x0) / uv.width), fullH = std::lround((y1 - y0) / uv.height);
  if (fullW <= 0 || fullH <= 0) return false;
  if (fullW > SpriteImage::kMaxSide || fullH > SpriteImage::kMaxSide) return false;
  const long rx0 = std::lround(uv.x * fullW), rx1 = std::lround(uv.xMax() * fullW);
  const long ry0 = std::lround(uv.y * fullH), ry1 = std::lround(uv.yMax() * fullH);
  if (rx1 <= rx0 || ry1 <= ry0) return false;
  auto raster = exact_.find(item.image, static_cast<int>(fullW), static_cast<int>(fullH));
  if (!raster) return false;
  const float fw = static_cast<float>(fullW), fh = static_cast<float>(fullH);
  r.pictureUv = Rect(static_cast<float>(rx0) / fw, static_cast<float>(ry0) / fh,
                     static_cast<float>(rx1 - rx0) / fw, static_cast<float>(ry1 - ry0) / fh);
  snapCorners(t, x0, y0, static_cast<float>(rx1 - rx0), static_cast<float>(ry1 - ry0));
  r.source = raster.get();
  frameBitmaps_.push_back(std::move(raster));
  return true;
}

// A quad under the cut-off shader: its mask's graded grid over the quad as it lands.
void Painter::emitMasked(const Vec2 (&target)[4], const Vec2 (&uvs)[4], const Color& tint,
                         const CutoffMask& mask) {
  if (!cutoff_.Build(target, uvs, tint, mask)) return;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const DrawVertex& v : cutoff_.vertices()) vertices_.push_back({v.position, v.uv, v.color});
  for (uint32_t i : cutoff_.indices()) indices_.push_back(base + i);
}

// Starts a new batch when the texture or the clip changes.
void Painter::useTexture(RenderBackend& backend, const Bitmap* texture,
                         const RenderQueue::Item& item, float height) {
  Rect clip;
  if (item.clipped)
    clip = Rect(item.clip.x, height - item.clip.yMax(), item.clip.width, item.clip.height);
  if (texture == batchTexture_ && item.clipped == batchClipped_ &&
      (!item.clipped || clip == batchClip_))
    return;
  flush(backend);
  batchTexture_ = texture;
  batchClipped_ = item.clipped;
  batchClip_ = clip;
}

void Painter::emitQuad(Vec2 (&target)[4], Vec2 (&uvs)[4], const Color& tint, float w, float h) {
  clipToTarget(target, uvs, w, h);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  // Top-left first: the software renderer copies a quad so wound as a rectangle instead of
  // rasterising two triangles.
  for (int i = 3; i >= 0; --i) vertices_.push_back({target[i], uvs[i], tint});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each glyph's cell laid into the text's quad by its place in the line; in an upright quad drawn
// at the line's own size, on whole pixels, so that glyphs are copied unscaled.
void Painter::emitText(RenderBackend& backend, const RenderQueue::Item& item, Resolved& r, float w,
                       float h) {
  const Vec2(&q)[4] = r.target;
  const Font::GlyphLine& line = *r.line;
  const float lw = static_cast<float>(line.width), lh = static_cast<float>(line.height);
  const Vec2 across = (q[2] - q[3]) / lw, down = (q[0] - q[3]) / lh;
  // Off by less than half a pixel over the line when drawn unscaled.
  const bool upright = across.y == 0 && down.x == 0 && std::abs(across.x - 1) * lw < 0.5f &&
                       std::abs(down.y - 1) * lh < 0.5f;
  const Vec2 origin = upright ? Vec2{std::round(q[3].x), std::round(q[3].y)} : q[3];
  const Color tint = clampColor(item.color);
  for (size_t k = 0; k < line.cells.size(); ++k) {
    const GlyphQuad& g = glyphs_[r.firstGlyph + k];
    useTexture(backend, g.texture, item, h);
    const float x0 = static_cast<float>(g.x), x1 = x0 + static_cast<float>(g.bitmap->width());
    const float y1 = static_cast<float>(g.bitmap->height());
    const auto at = [&](float x, float y) {
      return upright ? origin + Vec2{x, y} : origin + across * x + down * y;
    };
    Vec2 target[4] = {at(x0, y1), at(x1, y1), at(x1, 0), at(x0, 0)};
    if (outsideTarget(target, w, h)) continue;
    Vec2 uvs[4];
    quadUvs(g.uv, uvs);
    emitQuad(target, uvs, tint, w, h);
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
    if (r.line != nullptr) {
      emitText(backend, item, r, w, h);
      continue;
    }
    useTexture(backend, r.texture, item, h);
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
    Vec2 uvs[4];
    quadUvs(r.uv, uvs);
    if (item.masked) {
      emitMasked(r.target, uvs, tint, item.mask);
      continue;
    }
    emitQuad(r.target, uvs, tint, w, h);
  }
  flush(backend);
  backend.endFrame();
  dropOldTexts();
  exact_.endFrame();
}

}  // namespace engine
