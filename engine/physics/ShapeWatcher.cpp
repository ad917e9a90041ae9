/*
 * Appends a moved shape's record to a queue, the queued flag preventing duplicates.
 */
#include "engine/physics/ShapeWatcher.h"

#include "engine/physics/ShapeRecord.h"

namespace engine {

void ShapeWatcher::placementChanged() {
  if (rec_ == nullptr || rec_->queued) return;
  rec_->queued = true;
  queue_->push_back(rec_);
}

}  // namespace engine
