#pragma once

#include "engine/content/EnumNames.h"

namespace ludex {

// How much the SDK writes to the platform log.
enum class LudexLogLevel { Off = 0, Error = 1, Warn = 2, All = 3 };

}  // namespace ludex

ENGINE_ENUM_NAMES(ludex::LudexLogLevel, "Off", "Error", "Warn", "All");
