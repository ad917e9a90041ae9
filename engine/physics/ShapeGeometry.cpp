/*
 * Turns circles, segments and outlines into simple pieces, silently dropping input that is not
 * finite or is too small. An outline is welded, made counter-clockwise, and then either split as a
 * fan if it passes the convexity test or cut into triangles; if neither route applies or
 * triangulation fails, its convex hull is used. Polygon pieces are stored only by addConvex, which
 * makes the final size checks, so an add call may leave the list unchanged.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Positive when o, a, b turn left, negative when they turn right and zero when they are in line;
// the value is twice the triangle's signed area.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise outlines. The modulo closes the outline from the
// last point to the first.
float signedArea(std::span<const Vec2> p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Drops points that nearly coincide with the previous one, around the closed outline.
std::vector<Vec2> welded(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  const float w2 = ShapeGeometry::kWeldDistance * ShapeGeometry::kWeldDistance;
  for (Vec2 p : in) {
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved far enough.
    if (out.empty() || (p - out.back()).sqrMagnitude() > w2) out.push_back(p);
  }
  while (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= w2) out.pop_back();
  return out;
}

bool nearlyCollinear(Vec2 p, Vec2 v, Vec2 n) {
  const float c = cross(p, v, n);
  // Dividing the cross product by both edge lengths gives the sine of the turn, so the limit is on
  // the angle and doesn't depend on the outline's size.
  return std::fabs(c) <= 1e-6f * (v - p).magnitude() * (n - v).magnitude();
}

// Removes corners that lie on the line through their neighbours (counter-clockwise input).
std::vector<Vec2> withoutCollinear(const std::vector<Vec2>& p) {
  std::vector<Vec2> out;
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    if (!nearlyCollinear(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) out.push_back(p[i]);
  }
  return out;
}

bool isConvex(const std::vector<Vec2>& ccw) {
  const size_t n = ccw.size();
  for (size_t i = 0; i < n; ++i) {
    if (cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0) return false;
  }
  return true;
}

// Monotone chain: the first pass over the sorted points builds the lower side, the second comes
// back along the upper side. Popping on zero as well as on right turns leaves out points in line.
// The result is counter-clockwise.
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // `t` keeps the second pass from popping the finished lower side.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The second pass ends on the starting point again, so that repeat is cut off.
  h.resize(k - 1);
  return h;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Points on an edge count as inside, so a corner that merely touches a candidate ear blocks it.
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

void ShapeGeometry::addCircle(Vec2 center, float radius) {
  if (!finite(center) || !std::isfinite(radius) || radius < kMinRadius) return;
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Circle;
  piece.count = 1;
  piece.points[0] = center;
  piece.radius = radius;
  pieces_.push_back(piece);
}

void ShapeGeometry::addSegment(Vec2 a, Vec2 b) {
  if (!finite(a) || !finite(b) || (b - a).sqrMagnitude() <= kWeldDistance * kWeldDistance) return;
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Segment;
  piece.count = 2;
  piece.points[0] = a;
  piece.points[1] = b;
  pieces_.push_back(piece);
}

void ShapeGeometry::addPolygon(std::vector<Vec2> points) {
  if (!std::all_of(points.begin(), points.end(), finite)) return;
  std::vector<Vec2> p = welded(points);
  if (p.size() < 3) return;
  const float area = signedArea(p);
  // A bow tie such as (0,0), (1,1), (1,0), (0,1) has lobes that cancel to area 0, so it goes
  // straight to its hull, the unit square.
  if (std::fabs(area) >= kMinArea) {
    // The convexity test, ear clipping and addConvex all expect counter-clockwise order; a
    // clockwise piece would have negative area and be dropped.
    if (area < 0) std::reverse(p.begin(), p.end());
    if (isConvex(p)) {
      addFan(withoutCollinear(p));
      return;
    }
    if (addTriangulated(p)) return;
  }
  // Crosses itself (or folds onto a line): what it encloses at most is its hull.
  addFan(withoutCollinear(convexHull(p)));
}

void ShapeGeometry::addFan(const std::vector<Vec2>& ccw) {
  if (ccw.size() < 3) return;
  if (ccw.size() <= static_cast<size_t>(ShapePiece::kMaxVertices)) {
    addConvex(ccw);
    return;
  }
  // Pieces share the first corner: (0, i .. i+6), each at most eight corners.
  constexpr size_t kStep = ShapePiece::kMaxVertices - 2;
  // Neighbouring pieces also share a corner, so no gap is left between them. Ten corners give (0,
  // 1..7) and (0, 7..9).
  for (size_t i = 1; i + 1 < ccw.size(); i += kStep) {
    std::vector<Vec2> piece{ccw[0]};
    for (size_t j = i; j <= std::min(i + kStep, ccw.size() - 1); ++j) piece.push_back(ccw[j]);
    addConvex(piece);
  }
}

bool ShapeGeometry::addTriangulated(const std::vector<Vec2>& ccw) {
  // Ear clipping: cut off convex corners whose triangle holds no other corner.
  std::vector<Vec2> rest = ccw;
  std::vector<ShapePiece> ears;
  const size_t before = pieces_.size();
  while (rest.size() > 3) {
    const size_t n = rest.size();
    bool cut = false;
    for (size_t i = 0; i < n && !cut; ++i) {
      const Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      // Reflex corners and corners in line with their neighbours can't be ears.
      if (cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        empty = !insideTriangle(rest[j], a, b, c);
      }
      if (!empty) continue;
      const Vec2 tri[3] = {a, b, c};
      // The corner is removed even if addConvex rejects the triangle as too small, so clipping
      // goes on without that sliver.
      addConvex(tri);
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) {
      // Takes back the ears added so far, so the hull that addPolygon falls back to doesn't
      // overlap them.
      pieces_.resize(before);
      return false;
    }
  }
  if (cross(rest[0], rest[1], rest[2]) > 0) addConvex(rest);
  return pieces_.size() > before;
}

void ShapeGeometry::addConvex(std::span<const Vec2> ccw) {
  if (ccw.size() < 3 || ccw.size() > static_cast<size_t>(ShapePiece::kMaxVertices)) return;
  const float area = signedArea(ccw);
  // The negated comparison also rejects a NaN area, and finite points can still overflow to an
  // infinite one.
  if (!(area >= kMinArea) || !std::isfinite(area)) return;
  const float w2 = kWeldDistance * kWeldDistance;
  for (size_t i = 0; i < ccw.size(); ++i) {
    // Checks every pair, not just neighbours, because corners that are not adjacent can also lie
    // too close together.
    for (size_t j = i + 1; j < ccw.size(); ++j) {
      if ((ccw[i] - ccw[j]).sqrMagnitude() <= w2) return;
    }
  }
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Polygon;
  piece.count = static_cast<int>(ccw.size());
  std::copy(ccw.begin(), ccw.end(), piece.points.begin());
  pieces_.push_back(piece);
}

Bounds ShapeGeometry::bounds() const {
  if (pieces_.empty()) return {};
  // Starting inverted at infinity lets the first point set both corners; the early return keeps
  // these values from escaping.
  Vec2 lo{mathf::Infinity, mathf::Infinity};
  Vec2 hi{-mathf::Infinity, -mathf::Infinity};
  for (const ShapePiece& p : pieces_) {
    const Vec2 r{p.radius, p.radius};
    for (int i = 0; i < p.count; ++i) {
      lo = Vec2::min(lo, p.points[static_cast<size_t>(i)] - r);
      hi = Vec2::max(hi, p.points[static_cast<size_t>(i)] + r);
    }
  }
  return Bounds::fromMinMax(lo, hi);
}

// Segments add nothing, and overlapping pieces are counted separately. Polygon terms are positive
// because addConvex accepts only counter-clockwise corners.
float ShapeGeometry::area() const {
  float total = 0;
  for (const ShapePiece& p : pieces_) {
    if (p.kind == ShapePiece::Kind::Circle) {
      total += mathf::PI * p.radius * p.radius;
    } else if (p.kind == ShapePiece::Kind::Polygon) {
      total += signedArea(std::span<const Vec2>(p.points.data(), static_cast<size_t>(p.count)));
    }
  }
  return total;
}

}  // namespace engine
