#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class TransformWatcher;

// Position, rotation (about the view axis, in degrees) and scale of a scene object, relative to its
// parent, and the ordered list of its children.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  float localAngle() const { return localAngle_; }
  void setLocalAngle(float degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);
  Quat localRotation() const;
  void setLocalRotation(const Quat& q);

  Vec3 position() const;
  void setPosition(const Vec3& p);
  float angle() const;
  void setAngle(float degrees);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 lossyScale() const;

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;
  void translate(const Vec3& delta);  // in world space
  Vec3 up() const;
  Vec3 right() const;

  Transform* parent() const { return parent_; }
  // Keeps the world position, angle and scale when worldPositionStays, else the local ones.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  bool isChildOf(const Transform& other) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Path of child names separated by '/', e.g. "Canvas/StorePopup".
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  // Set whenever the world placement may have changed; physics and drawing clear what they read.
  uint64_t changeStamp() const { return changeStamp_; }

 private:
  friend class World;
  friend class GameObject;
  friend class TransformWatcher;

  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    float z = 0, sz = 1;
  };
  Affine localMatrix() const;
  Affine worldMatrix() const;
  void touched();
  void detachFromParent();

  GameObject& owner_;
  Vec3 localPosition_;
  float localAngle_ = 0;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeStamp_ = 1;
  TransformWatcher* watchers_ = nullptr;
  mutable Affine world_;
  mutable uint64_t worldStamp_ = 0;
};

}  // namespace engine
