/*
 * Draws a sprite, or plain colour without one, as a screen quad or, for a partial radial fill, as
 * a triangle fan. draw() first settles the shade, then the rectangle and its uv, and last applies
 * the fill. Straight fills trim rectangle and uv by the same share, so the picture is cropped
 * rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteImage.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image, "Image") {}

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the rectangle's centre at `angle` (radians) leaves it.
Vec2 boundaryPoint(const Rect& r, float angle) {
  const Vec2 c = r.center();
  const float dx = std::cos(angle), dy = std::sin(angle);
  const float hx = r.width / 2, hy = r.height / 2;
  // A ray nearly parallel to two sides gets a huge distance to them, so the other two decide. At
  // angle 0 a 200 by 100 rectangle gives 100 and 1e30, and the ray leaves 100 to the right of the
  // centre.
  const float tx = std::abs(dx) > 1e-6f ? hx / std::abs(dx) : 1e30f;
  const float ty = std::abs(dy) > 1e-6f ? hy / std::abs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

// v runs against y: the bottom of the rectangle maps to uv.yMax() and the top to uv.y.
Vec2 uvAt(const Rect& r, const Rect& uv, Vec2 p) {
  const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + fx * uv.width, uv.yMax() - fy * uv.height};
}

}  // namespace

void Image::setSprite(std::shared_ptr<Sprite> s) {
  sprite = AssetRef<Sprite>(std::move(s), std::string());
}

void Image::setAnimatedSprite(std::string_view name) {
  if (name.empty()) {
    sprite = {};
    return;
  }
  // A sprite in the sheet wins over an asset of the same name; a name the sheet lacks becomes an
  // asset reference.
  if (SpriteSheet* s = sheet.get()) {
    if (auto found = s->find(name)) {
      setSprite(std::move(found));
      return;
    }
  }
  sprite = AssetRef<Sprite>(std::string(name));
}

// Needs f above 0 and below 1, as draw() ensures: sweep is a divisor below, and a zero sweep would
// make the fractions meaningless.
void Image::drawRadial(UiDrawContext& context, const Rect& r, const Rect& uv,
                       const std::shared_ptr<const SpriteImage>& image, const Color& shade,
                       float f) {
  const Transform& t = transform();
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  // Origins 0, 1, 2 and 3 start at the top, right, bottom and left; a clockwise sweep is negative.
  const float start = (90 - 90 * static_cast<float>(fillOrigin % 4)) * kPi / 180;
  const float sweep = f * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  // Sample the sweep finely enough, and at the corners, so that the edge follows the rectangle.
  std::vector<float> angles;
  // One step covers at most 7.5 degrees, so f = 0.3, a sweep of 108 degrees, takes 15 steps.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 24))));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / steps);
  const Vec2 c = r.center();
  for (Vec2 corner : {r.min(), Vec2{r.xMax(), r.y}, r.max(), Vec2{r.x, r.yMax()}}) {
    const float a = std::atan2(corner.y - c.y, corner.x - c.x);
    // atan2 gives one turn only, while the sweep may leave it, so neighbouring turns are tried
    // too. For a square filled clockwise from the top with f = 0.5, the corner at 45 degrees lies
    // at (45 - 90) / -180 = 0.25 and is added.
    for (int k = -2; k <= 2; ++k) {
      const float cand = a + static_cast<float>(k) * 2 * kPi;
      const float rel = (cand - start) / sweep;
      if (rel > 0 && rel < 1) angles.push_back(cand);
    }
  }
  // Sorting by the fraction of the sweep gives the right order in both directions.
  std::sort(angles.begin(), angles.end(),
            [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
  vertices.push_back({t.transformPoint(c).xy(), uvAt(r, uv, c), shade});
  for (float a : angles) {
    const Vec2 p = boundaryPoint(r, a);
    vertices.push_back({t.transformPoint(p).xy(), uvAt(r, uv, p), shade});
  }
  for (uint32_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, i, i + 1});
  // Raster pixels per natural pixel of the picture, as drawn.
  float rasterScale = 1;
  if (image) {
    const float natural = uv.width * static_cast<float>(image->width());
    rasterScale = natural > 0 ? r.width * std::abs(t.lossyScale().x) / natural : 1;
  }
  context.queue.submitScreenMesh(vertices, indices, image, rasterScale);
}

void Image::draw(UiDrawContext& context) {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  Color shade = color * tint;
  shade.a *= context.alpha;
  if (shade.a <= 0) return;
  Rect r = rt->rect();
  Rect uv(0, 0, 1, 1);
  std::shared_ptr<const SpriteImage> image;
  if (auto sp = sprite.shared(); sp && sp->image()) {
    image = sp->image();
    const Rect reg = sp->region();
    uv = sp->uvRect();
    // Shrinks the local rectangle and centres it: a square region in 200 by 100 becomes 100 by
    // 100, moved right by 50.
    if (preserveAspect && reg.height > 0 && r.height > 0) {
      const float aspect = reg.width / reg.height;
      if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r = {r.x + (r.width - w) / 2, r.y, w, r.height};
      } else {
        const float h = r.width / aspect;
        r = {r.x, r.y + (r.height - h) / 2, r.width, h};
      }
    }
  }
  if (type == ImageType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      // A full circle needs no fan and falls through to the plain quad.
      if (f < 1) {
        drawRadial(context, r, uv, image, shade, f);
        return;
      }
    } else if (fillMethod == FillMethod::Horizontal) {
      // Origin 1 keeps the right-hand part: with f = 0.25 a width of 200 starts 150 further right
      // and is 50 wide.
      if (fillOrigin == 1) {
        r.x += r.width * (1 - f);
        uv.x += uv.width * (1 - f);
      }
      r.width *= f;
      uv.width *= f;
    } else {
      if (fillOrigin == 1) {
        r.y += r.height * (1 - f);
      } else {
        // uv.y is the picture's top edge, so keeping the lower part has to move it, while keeping
        // the upper part moves the rectangle instead.
        uv.y += uv.height * (1 - f);
      }
      r.height *= f;
      uv.height *= f;
    }
  }
  Vec2 corners[4];
  screenCorners(r, corners);
  if (const auto mask = material.cutoff()) context.queue.setMask(*mask);
  context.queue.submitScreenQuad(corners, shade, image, uv);
  context.queue.clearMask();
}

}  // namespace engine
