#pragma once

#include <optional>
#include <string>

#include "ludex/EventData.h"

namespace ludex {

// Custom events of a game. Names may not start with "lx-"; data keys and their kinds are those
// of Ludex::VALID_EVENT_KEY_TYPES. Invalid events are logged and dropped.
class Event {
 public:
  Event() = delete;
  static void Log(const std::string& name, std::optional<EventData> data = std::nullopt);
};

}  // namespace ludex
