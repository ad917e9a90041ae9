#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Counts the game's starts (and scene reloads) in the preference store. The first one outlives
// scene reloads; later copies remove themselves after counting.
class BrivantaMX : public engine::Component {
 public:
  static engine::Ref<BrivantaMX> instance;
  static constexpr const char* keySessionCount = "SessionCount";

  template <class V>
  void fields(V&) {}

 protected:
  void awake() override;
};

}  // namespace pondaro
