#pragma once

#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

namespace pondaro {

// Makes authored calls whenever one of the chosen touch events of the hub is raised.
class EventActionCaller : public engine::Component {
 public:
  enum class EventTrigger {
    InputUp = 0,
    InputTap = 1,
    InputHold = 2,
    InputHoldUp = 3,
    InputDown = 4,
    InputHoldSwipe = 5
  };

  std::vector<EventTrigger> callEvents;
  engine::CallList eventCalled;

  template <class V>
  void fields(V& v) {
    v("callEvents", callEvents);
    v("eventCalled", eventCalled);
  }

  void InvokeEventToCall();

 protected:
  void start() override;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::EventActionCaller::EventTrigger, "InputUp", "InputTap", "InputHold",
                  "InputHoldUp", "InputDown", "InputHoldSwipe");
