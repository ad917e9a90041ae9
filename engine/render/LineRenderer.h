#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Component.h"

namespace engine {

// A line of a given width through points (fences, outlines, markers), optionally closed and
// optionally smoothed into a Catmull-Rom spline through the points. Points are in the object's
// local units unless `worldSpace`.
class LineRenderer : public Component, public Drawable {
 public:
  template <class V>
  void fields(V& v) {
    v("points", points);
    v("width", width);
    v("color", color);
    v("loop", loop);
    v("spline", spline);
    v("segments", segments);
    v("worldSpace", worldSpace);
    v("sortingLayer", sortingLayerName);
    v("order", order);
  }

  std::vector<Vec2> points;
  float width = 0.1f;
  Color color;
  bool loop = false;
  bool spline = false;
  int segments = 8;  // per span between two points, when smoothed
  bool worldSpace = false;
  std::string sortingLayerName = "Default";
  int order = 0;

  LineRenderer() = default;
  LineRenderer(const LineRenderer&) = default;

  // The drawn path in world units (the spline sampled when smoothed); colliders follow it.
  std::vector<Vec2> worldPath() const;
  // The path in the points' own units.
  std::vector<Vec2> path() const;

  void collect(RenderQueue& queue) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// Triangles for a polyline of a width with mitred joints (limited, so sharp turns stay bounded).
void buildLineMesh(const std::vector<Vec2>& path, float width, bool loop, const Color& color,
                   std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices);
// Points along a Catmull-Rom spline through `points`, `segments` per span.
std::vector<Vec2> sampleSpline(const std::vector<Vec2>& points, int segments, bool loop);

}  // namespace engine
