#pragma once

#include "engine/content/EnumNames.h"

namespace ludex {

// When the marketplace view is built.
enum class CreateMarket { OnInit = 0, OnButtonClicked = 1, OnButtonEnable = 2 };

}  // namespace ludex

ENGINE_ENUM_NAMES(ludex::CreateMarket, "OnInit", "OnButtonClicked", "OnButtonEnable");
