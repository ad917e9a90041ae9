#pragma once

#include <vector>

#include "engine/scene/TransformWatcher.h"

namespace engine {

struct ShapeRecord;

// Queues its shape's record for the next synchronisation when the shape's placement may have
// changed, so that a step looks only at shapes that moved.
class ShapeWatcher : public TransformWatcher {
 public:
  void queueInto(std::vector<ShapeRecord*>& queue, ShapeRecord& rec) {
    queue_ = &queue;
    rec_ = &rec;
  }

 protected:
  void placementChanged() override;

 private:
  std::vector<ShapeRecord*>* queue_ = nullptr;
  ShapeRecord* rec_ = nullptr;
};

}  // namespace engine
