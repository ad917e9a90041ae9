#pragma once

namespace engine {

class Transform;

// Told when the world placement of the transform it watches may have changed: that transform or
// one above it moved, turned, scaled or got another parent. It watches one transform at a time; a
// copy watches nothing.
class TransformWatcher {
 public:
  TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) {}
  TransformWatcher& operator=(const TransformWatcher&) { return *this; }
  virtual ~TransformWatcher();

  void watch(Transform& transform);
  void unwatch();
  Transform* watched() const { return watched_; }

 protected:
  // Called from inside the change: no transform may be changed or watched from here.
  virtual void placementChanged() = 0;

 private:
  friend class Transform;
  Transform* watched_ = nullptr;
  TransformWatcher* next_ = nullptr;
};

}  // namespace engine
