/*
 * Threads watchers into a singly linked list headed in the transform, so registering allocates
 * nothing.
 */
#include "engine/scene/TransformWatcher.h"

#include "engine/scene/Transform.h"

namespace engine {

TransformWatcher::~TransformWatcher() { unwatch(); }

void TransformWatcher::watch(Transform& transform) {
  if (watched_ == &transform) return;
  unwatch();
  watched_ = &transform;
  next_ = transform.watchers_;
  transform.watchers_ = this;
}

void TransformWatcher::unwatch() {
  if (watched_ == nullptr) return;
  // Walks the links, not the nodes, so head and middle entries unlink alike.
  for (TransformWatcher** link = &watched_->watchers_; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
  watched_ = nullptr;
  next_ = nullptr;
}

}  // namespace engine
