#pragma once

#include "engine/physics/Contact.h"
#include "engine/scene/Component.h"

namespace pondaro {

// The exit area: the farmer walking in asks whether to leave.
class MenuTrigger : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

  void onTriggerEnter(const engine::Contact& c) override;
};

}  // namespace pondaro
