/*
 * Places objects in a tree with a 2D rotation about z, a scale per axis and a separate z offset.
 * Setters store local values and call touched(), which stamps the subtree; worldMatrix() compares
 * stamps and recombines the chain only when they differ. World-space setters convert through the
 * parent and end in the local ones. setParent() and setSiblingIndex() also edit the child lists,
 * or the world's root list for objects without a parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformWatcher.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// Shared by all transforms and only counted up, so a new stamp cannot equal one cached earlier.
uint64_t g_stamp = 1;

// Brings an angle into the range from 0 to 360: fmod keeps the sign, so -90 stays -90 and becomes
// 270.
float wrapAngle(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}
}  // namespace

// The loop relies on unwatch() taking the watcher off the head of the list.
Transform::~Transform() {
  while (watchers_ != nullptr) watchers_->unwatch();
}

// Its own stamp changes before the watchers are called, so a watcher that reads this transform
// gets the new placement. The next watcher is read after the callback, so placementChanged() must
// leave its watcher linked. Code that writes the local fields directly must call this afterwards,
// or cached matrices stay in use.
void Transform::touched() {
  changeStamp_ = ++g_stamp;
  for (TransformWatcher* w = watchers_; w != nullptr; w = w->next_) w->placementChanged();
  for (Transform* c : children_) c->touched();
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touched();
}
void Transform::setLocalAngle(float degrees) {
  localAngle_ = degrees;
  touched();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touched();
}
Quat Transform::localRotation() const { return Quat::euler(0, 0, localAngle_); }
// Only the z angle is kept; rotation about x or y is lost.
void Transform::setLocalRotation(const Quat& q) { setLocalAngle(q.eulerAngles().z); }

// Scales first, then rotates, then moves. (a, b) is where the local x axis ends up and (c, d) the
// y axis: at 90 degrees with scale (2, 1) they are (0, 2) and (-1, 0).
Transform::Affine Transform::localMatrix() const {
  const float r = localAngle_ * mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  Affine m;
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.z = localPosition_.z;
  m.sz = localScale_.z;
  return m;
}

// Cached until the placement of this transform or of one above it changes (each change gives the
// whole subtree a new stamp), so that reading positions every frame costs no walk up the tree.
Transform::Affine Transform::worldMatrix() const {
  if (worldStamp_ == changeStamp_) return world_;
  const Affine l = localMatrix();
  if (parent_ == nullptr) {
    world_ = l;
  } else {
    const Affine p = parent_->worldMatrix();
    Affine r;
    // Parent times local, so the local placement is applied first. z takes no part in the
    // rotation: local z 3 under a parent at z 5 with z scale 2 gives 11.
    r.a = p.a * l.a + p.c * l.b;
    r.b = p.b * l.a + p.d * l.b;
    r.c = p.a * l.c + p.c * l.d;
    r.d = p.b * l.c + p.d * l.d;
    r.tx = p.a * l.tx + p.c * l.ty + p.tx;
    r.ty = p.b * l.tx + p.d * l.ty + p.ty;
    r.z = p.z + p.sz * l.z;
    r.sz = p.sz * l.sz;
    world_ = r;
  }
  worldStamp_ = changeStamp_;
  return world_;
}

Vec3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  const Affine m = worldMatrix();
  return {m.tx, m.ty, m.z};
}

Vec3 Transform::transformPoint(const Vec3& p) const {
  const Affine m = worldMatrix();
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, m.z + m.sz * p.z};
}

// Turns the vector without scaling or moving it, so its length is kept.
Vec3 Transform::transformDirection(const Vec3& v) const {
  const float r = angle() * mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y, v.z};
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  const Affine m = worldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  // A scale of nearly zero cannot be undone, so the result is the zero vector instead of a
  // division by almost nothing.
  if (std::fabs(det) < 1e-12f || std::fabs(m.sz) < 1e-12f) return {};
  const float x = p.x - m.tx, y = p.y - m.ty;
  // Inverse of the 2x2 part. With scale 2 and an origin at x 10, a point at x 14 gives (2 * 4) / 4
  // = 2.
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, (p.z - m.z) / m.sz};
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ == nullptr ? p : parent_->inverseTransformPoint(p));
}

void Transform::translate(const Vec3& delta) { setPosition(position() + delta); }

float Transform::angle() const {
  float a = localAngle_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) a += p->localAngle_;
  return wrapAngle(a);
}

// The stored local angle is not wrapped: 10 degrees under a parent at 350 stores -340, and angle()
// reads 10 again.
void Transform::setAngle(float degrees) {
  setLocalAngle(parent_ == nullptr ? degrees : degrees - parent_->angle());
}

Quat Transform::rotation() const { return Quat::euler(0, 0, angle()); }
void Transform::setRotation(const Quat& q) { setAngle(q.eulerAngles().z); }

// Multiplies the scales axis by axis and leaves rotation out, so it is only approximate when a
// rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  }
  return s;
}

Vec3 Transform::up() const { return transformDirection({0, 1, 0}); }
Vec3 Transform::right() const { return transformDirection({1, 0, 0}); }

void Transform::detachFromParent() {
  if (parent_ == nullptr) return;
  // A child is listed once; searching from the end makes removing the last child cheap.
  auto& sib = parent_->children_;
  if (auto it = std::find(sib.rbegin(), sib.rend(), this); it != sib.rend()) {
    // A reverse iterator's base() lies one element past the one it refers to, so it is advanced
    // first to erase the right child.
    sib.erase(std::next(it).base());
  }
  parent_ = nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* p = this; p != nullptr; p = p->parent_) {
    if (p == &other) return true;
  }
  return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->isChildOf(*this)) return;  // would make a cycle
  // World values must be read before the links change, because afterwards they would be computed
  // from the new parent.
  const Vec3 worldPos = position();
  const float worldAngle = angle();
  const Vec3 worldScale = lossyScale();
  const bool wasRoot = parent_ == nullptr;
  detachFromParent();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(this);
  }
  // Called once the links are final, with whether this was a root before and whether it is one
  // now.
  owner_.world().rootsChanged(owner_, wasRoot, parent_ == nullptr);
  if (worldPositionStays) {
    if (parent_ != nullptr) {
      const Vec3 ps = parent_->lossyScale();
      // World scale 6 under parent scale 2 gives local 3. Under a parent scale of about zero the
      // world value is kept, which avoids dividing by zero.
      auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
      localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
      localAngle_ = worldAngle - parent_->angle();
      localPosition_ = parent_->inverseTransformPoint(worldPos);
    } else {
      localScale_ = worldScale;
      localAngle_ = worldAngle;
      localPosition_ = worldPos;
    }
  }
  // Needed even when the local values are kept, since a new parent changes the world placement.
  // The fields above are written directly so that watchers are told once, not three times.
  touched();
  owner_.hierarchyActiveMayHaveChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Follows child names separated by slashes, taking the first match at each level without trying
// later children of the same name. An empty path returns this transform, and a trailing slash is
// ignored, so "a/" finds the same child as "a".
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : cur->children_) {
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Gives 0 also when the transform is missing from the list, so 0 does not prove that it comes
// first.
int Transform::siblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : owner_.world().rootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
  auto& list = parent_ != nullptr ? parent_->children_ : owner_.world().rootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts positions after removal: moving A to 1 in A, B, C leaves B, C and then gives
  // B, A, C. An index that is too large means the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// Any index beyond the list is clamped to its end, so a huge one saves asking for the count.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

}  // namespace engine
