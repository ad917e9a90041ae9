/*
 * Turns a quad and its cut-off mask into triangles whose vertex alpha carries the mask. Build()
 * samples Mask() at each grid point, passes it through Coverage() and multiplies the colour's
 * alpha by the result, then indexes the cells that still show. The mesh lives in two member
 * vectors that the next Build() overwrites.
 */
#include "engine/render/CutoffMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CutoffMesh::Coverage(float mask, float cutoff, float smoothing) {
  // A hard edge, handled apart because the division below needs a non-zero smoothing.
  if (smoothing == 0) return mask >= cutoff ? 1.0f : 0.0f;
  // A negative smoothing reverses the ramp: mask 0.2, cutoff 0.5 and smoothing -0.2 give 1.5,
  // clamped to fully opaque.
  const float t = std::clamp((mask - cutoff) / smoothing, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float CutoffMesh::Mask(CutoffPattern pattern, float fx, float fy) {
  switch (pattern) {
    case CutoffPattern::Horizontal:
      return fx;
    case CutoffPattern::Vertical:
      return fy;
    case CutoffPattern::Diagonal:
      return fx + (1 - fy);
    case CutoffPattern::Radial:
      break;
  }
  const float dx = (fx - 0.5f) * 2, dy = (fy - 0.5f) * 2;
  // Dividing by the corner distance makes corners 1 and edge midpoints about 0.707; the minimum
  // absorbs rounding.
  return std::min(1.0f, std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f));
}

bool CutoffMesh::Build(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                       const CutoffMask& mask) {
  vertices_.clear();
  indices_.clear();
  const int columns = std::max(1, mask.columns), rows = std::max(1, mask.rows);
  const auto stride = static_cast<uint32_t>(columns + 1);
  const auto across = [](const Vec2(&c)[4], float fx, float fy) {
    // Only corners 0, 1 and 3 are read, so the quad must be a parallelogram.
    return c[0] + (c[1] - c[0]) * fx + (c[3] - c[0]) * fy;
  };
  for (int j = 0; j <= rows; ++j) {
    const float fy = static_cast<float>(j) / static_cast<float>(rows);
    for (int i = 0; i <= columns; ++i) {
      const float fx = static_cast<float>(i) / static_cast<float>(columns);
      Color c = color;
      c.a *= Coverage(Mask(mask.pattern, fx, fy), mask.cutoff, mask.smoothing);
      vertices_.push_back({across(corners, fx, fy), across(uvs, fx, fy), c});
    }
  }
  const auto [low, high] = std::minmax_element(
      vertices_.begin(), vertices_.end(),
      [](const DrawVertex& x, const DrawVertex& y) { return x.color.a < y.color.a; });
  if (high->color.a <= 0) return false;
  // Judged at the grid points alone, so detail finer than a cell does not count. The four corners
  // are copied out first because assign() replaces the vector they come from.
  if (low->color.a == high->color.a) {
    const DrawVertex quad[4] = {vertices_.front(), vertices_[stride - 1], vertices_.back(),
                                vertices_[vertices_.size() - stride]};
    vertices_.assign(std::begin(quad), std::end(quad));
    indices_ = {0, 1, 2, 0, 2, 3};
    return true;
  }
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const uint32_t a = static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
      const uint32_t b = a + 1, d = a + stride, e = d + 1;
      // One visible corner is enough to keep a cell, since alpha fades across it. Vertices of
      // skipped cells stay in the array, which keeps the index arithmetic valid.
      if (vertices_[a].color.a <= 0 && vertices_[b].color.a <= 0 && vertices_[d].color.a <= 0 &&
          vertices_[e].color.a <= 0) {
        continue;
      }
      indices_.insert(indices_.end(), {a, b, e, a, e, d});
    }
  }
  return !indices_.empty();
}

}  // namespace engine
