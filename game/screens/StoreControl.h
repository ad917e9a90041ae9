#pragma once

#include "engine/scene/Component.h"

namespace pondaro {

// A store. This minimal version has no behaviour yet; the store lands later.
class StoreControl : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}
};

}  // namespace pondaro
