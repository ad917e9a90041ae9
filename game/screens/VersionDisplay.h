#pragma once

#include "engine/scene/Component.h"

namespace pondaro {

// Shows the application's version on the label of its own object.
class VersionDisplay : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

 protected:
  void start() override;
};

}  // namespace pondaro
