#pragma once

#include <string>
#include <variant>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

// The optional argument of an operation called by name (from content or a delayed call).
using CallArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

}  // namespace engine
