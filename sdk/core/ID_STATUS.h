#pragma once

#include "engine/content/EnumNames.h"

namespace ludex {

// Status of a queued request, stored as its number.
enum class ID_STATUS { READY = 0, PROCESSING = 1, PAUSED = 2, ERROR = 3, DELETE = 4 };

}  // namespace ludex

ENGINE_ENUM_NAMES(ludex::ID_STATUS, "READY", "PROCESSING", "PAUSED", "ERROR", "DELETE");
