#pragma once

#include <memory>
#include <string>

namespace engine {

// Base of everything a weak handle can point to: scene objects and components.
// A destroyed object keeps its memory until the last strong owner lets go, but reads as gone.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool isDestroyed() const { return destroyed_; }
  uint64_t instanceId() const { return instanceId_; }

 protected:
  Object();
  void markDestroyed() { destroyed_ = true; }

 private:
  friend class World;
  bool destroyed_ = false;
  uint64_t instanceId_;
};

}  // namespace engine
