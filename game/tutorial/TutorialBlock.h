#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace pondaro {

// One lesson of the tutorial. The manager starts it; a concrete block runs its steps, starts the
// block that follows it and records itself as done.
class TutorialBlock : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

  virtual void OnTrigger();
  virtual void OnFinish() {}
  // "object name (class name)".
  std::string ToString() const;
};

}  // namespace pondaro
