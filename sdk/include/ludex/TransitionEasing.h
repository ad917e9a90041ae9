#pragma once

#include "engine/content/EnumNames.h"

namespace ludex {

// The easing curves of the SDK's transitions, stored as their numbers.
enum class TransitionEasing {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  OutBack = 4,
  InBack = 5,
  InOutBack = 6,
  InSine = 7,
  OutSine = 8,
  InOutSine = 9
};

}  // namespace ludex

ENGINE_ENUM_NAMES(ludex::TransitionEasing, "Linear", "InQuad", "OutQuad", "InOutQuad", "OutBack",
                  "InBack", "InOutBack", "InSine", "OutSine", "InOutSine");
