#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Material;

// The mask value over a rectangle that a cut-off shader compares with its threshold, 0 to 1:
// from the centre to the corners, from left to right, or from bottom to top.
enum class CutoffPattern { Radial, Horizontal, Vertical };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CutoffPattern, "Radial", "Horizontal", "Vertical");

namespace engine {

// The shading of the cut-off materials ("_Cutoff" and "_Smoothing"), as a grid of vertices whose
// opacity is smoothstep(cutoff, cutoff + smoothing, mask): shown above the threshold with a
// positive smoothing, below it with a negative one, and blended across the edge. Built on the CPU
// so that every backend draws it as plain coloured triangles. Cells wholly cut off are left out.
class CutoffMesh {
 public:
  static constexpr const char* kCutoff = "_Cutoff";
  static constexpr const char* kSmoothing = "_Smoothing";

  // Opacity at one mask value.
  static float Coverage(float mask, float cutoff, float smoothing);
  static float Mask(CutoffPattern pattern, float fx, float fy);

  // Fills the grid over `r` (its y axis up) with uv over `uv` (origin top-left). False when
  // nothing is left to draw.
  bool Build(const Rect& r, const Rect& uv, const Color& color, const Material& material,
             CutoffPattern pattern, int columns, int rows);

  // Writable, for placing the grid in its target space.
  std::vector<DrawVertex>& vertices() { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  std::vector<DrawVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
