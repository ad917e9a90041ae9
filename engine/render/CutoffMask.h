#pragma once

#include "engine/content/EnumNames.h"

namespace engine {

// The mask value over a quad that the cut-off shader compares with its threshold: from the centre
// (0) to the corners (1), from left to right (0 to 1), from bottom to top (0 to 1), or along the
// diagonal from the top-left corner (0) through the other two (1) to the bottom-right one (2).
enum class CutoffPattern { Radial, Horizontal, Vertical, Diagonal };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CutoffPattern, "Radial", "Horizontal", "Vertical", "Diagonal");

namespace engine {

// The cut-off shader of a quad ("_Cutoff" and "_Smoothing" of a material): its opacity at mask
// value m is smoothstep(0, 1, (m - cutoff) / smoothing), so it shows above the threshold with a
// positive smoothing, below it with a negative one, and has a hard edge with none. Every renderer
// draws it alike: the quad reaches the backend as a grid of columns x rows cells whose vertex
// colours carry the opacity.
struct CutoffMask {
  float cutoff = 0;
  float smoothing = 0;
  CutoffPattern pattern = CutoffPattern::Diagonal;
  int columns = 16;
  int rows = 16;
};

}  // namespace engine
