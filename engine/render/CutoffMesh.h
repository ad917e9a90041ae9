#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/CutoffMask.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

namespace engine {

// The shading of a quad under a cut-off mask, built on the CPU as a grid of vertices whose opacity
// follows the mask, so that every backend draws it as plain coloured triangles. Cells wholly cut
// off are left out; a quad of one opacity all over is one quad.
class CutoffMesh {
 public:
  static constexpr std::string_view kCutoff = Material::kCutoff;
  static constexpr std::string_view kSmoothing = Material::kSmoothing;

  // Opacity at one mask value.
  static float Coverage(float mask, float cutoff, float smoothing);
  // The mask value at (fx, fy) across the quad, from its bottom-left corner.
  static float Mask(CutoffPattern pattern, float fx, float fy);

  // Fills the grid over a quad: corners bottom-left, bottom-right, top-right, top-left of its
  // picture, in any space, with the picture's uv at each. False when nothing is left to draw.
  bool Build(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
             const CutoffMask& mask);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  std::vector<DrawVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
