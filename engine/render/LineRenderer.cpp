/*
 * Turns a list of points into a band of triangles and submits it for drawing. On collect, the
 * points are smoothed if asked for, moved to world space, widened into a pair of vertices per path
 * point, and handed to the queue as one mesh.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer, "LineRenderer") {}

namespace {

constexpr float kMiterLimit = 2.5f;

Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

}  // namespace

std::vector<Vec2> sampleSpline(const std::vector<Vec2>& points, int segments, bool loop) {
  const size_t n = points.size();
  if (n < 3 || segments < 1) return points;
  // Open lines repeat their end points as the missing neighbours, closed ones wrap: with four
  // points, index -1 is point 0 or point 3.
  auto at = [&](long i) {
    if (loop) return points[static_cast<size_t>((i % static_cast<long>(n) + n) % n)];
    return points[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  std::vector<Vec2> out;
  const long spans = loop ? static_cast<long>(n) : static_cast<long>(n) - 1;
  for (long i = 0; i < spans; ++i) {
    for (int s = 0; s < segments; ++s) {
      out.push_back(catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                               static_cast<float>(s) / static_cast<float>(segments)));
    }
  }
  // Each span leaves out its end, where the next one starts, so an open line needs its last point
  // added: 4 points at 8 segments give 3 * 8 + 1 = 25.
  if (!loop) out.push_back(points.back());
  return out;
}

void buildLineMesh(const std::vector<Vec2>& path, float width, bool loop, const Color& color,
                   std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) {
  const size_t n = path.size();
  if (n < 2 || width <= 0) return;
  const float half = width / 2;
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  auto segmentNormal = [&](size_t a, size_t b) {
    return (path[b] - path[a]).normalized().perpendicular();
  };
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0, last = i == n - 1;
    Vec2 normal;
    if (!loop && first) {
      normal = segmentNormal(0, 1);
    } else if (!loop && last) {
      normal = segmentNormal(n - 2, n - 1);
    } else {
      const Vec2 a = segmentNormal((i + n - 1) % n, i), b = segmentNormal(i, (i + 1) % n);
      Vec2 m = (a + b).normalized();
      // The two normals cancel when the path turns straight back, so the joint takes the incoming
      // one.
      if (m == Vec2::zero()) m = a;
      const float cosHalf = Vec2::dot(m, a);
      // Lengthening by 1 / cos of half the turn keeps the band's width through the joint: a right
      // angle gives about 1.41, and below a cosine of 0.4 the limit of 2.5 holds.
      normal = m * std::min(1 / std::max(cosHalf, 1e-3f), kMiterLimit);
    }
    vertices.push_back({path[i] + normal * half, {0, 0}, color});
    vertices.push_back({path[i] - normal * half, {0, 0}, color});
  }
  const size_t spans = loop ? n : n - 1;
  // Point i owns vertices 2i and 2i + 1 after base; the modulo joins the last pair to the first in
  // a loop.
  for (size_t i = 0; i < spans; ++i) {
    const uint32_t a = base + static_cast<uint32_t>(2 * i);
    const uint32_t b = base + static_cast<uint32_t>(2 * ((i + 1) % n));
    indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
}

std::vector<Vec2> LineRenderer::path() const {
  return spline ? sampleSpline(points, segments, loop) : points;
}

std::vector<Vec2> LineRenderer::worldPath() const {
  std::vector<Vec2> p = path();
  if (!worldSpace) {
    for (Vec2& v : p) v = transform().transformPoint(v).xy();
  }
  return p;
}

void LineRenderer::onEnable() { registerDrawable(world()); }
void LineRenderer::onDisable() { unregisterDrawable(world()); }

void LineRenderer::collect(RenderQueue& queue) {
  if (color.a <= 0 || points.size() < 2) return;
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  // The path is already in world units by then, so a local width needs the object's scale as well.
  const float scale = worldSpace ? 1 : std::abs(transform().lossyScale().y);
  buildLineMesh(worldPath(), width * scale, loop, color, vertices, indices);
  queue.setGroup(SortingGroup::keyFor(gameObject()));
  queue.submitMesh(vertices, indices, sortingLayerId(sortingLayerName), order,
                   transform().position().z);
  queue.clearGroup();
}

}  // namespace engine
