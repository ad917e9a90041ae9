#pragma once

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// A list of actions run when the pointer goes down on its element: the authored calls, then the
// entries code added, in the order added. It takes only the press, so a button on the same object
// still gets its press, release and click.
class PointerTrigger : public Component, public PointerHandler {
 public:
  template <class V>
  void fields(V& v) {
    v("pointerDown", pointerDown);
  }

  CallList pointerDown;
  // Entries added by code; one whose owner is destroyed is skipped.
  Event<> pointerDownEntries;

  PointerTrigger() = default;
  PointerTrigger(const PointerTrigger& o)
      : Component(o), PointerHandler(o), pointerDown(o.pointerDown) {}

  unsigned pointerEvents() const override { return kPointerDown; }
  void onPointerDown(const PointerEventData& e) override;
};

}  // namespace engine
