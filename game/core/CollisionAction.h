#pragma once

#include <string>

#include "engine/physics/Contact.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// The wardrobe area: the farmer walking in opens the wardrobe. Its bound action hands out ad
// rewards at the farmer.
class CollisionAction : public engine::Component {
 public:
  int value = 0;
  engine::Ref<engine::GameObject> target;

  template <class V>
  void fields(V& v) {
    v("value", value);
    v("target", target);
  }

  // "Poop_Ad" and "Cloud_Ad" create `value` rewards at the farmer, then hide this object.
  void CallAction(const std::string& action);

  void onTriggerEnter(const engine::Contact& c) override;
};

}  // namespace pondaro
