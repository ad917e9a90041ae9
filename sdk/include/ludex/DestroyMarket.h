#pragma once

#include "engine/content/EnumNames.h"

namespace ludex {

// When the marketplace view is destroyed after being hidden.
enum class DestroyMarket { Never = 0, OnClose = 1, OnButtonDisable = 2 };

}  // namespace ludex

ENGINE_ENUM_NAMES(ludex::DestroyMarket, "Never", "OnClose", "OnButtonDisable");
