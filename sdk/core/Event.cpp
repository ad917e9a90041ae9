/*
 * Passes game events on to the main component, marked as not internal.
 */
#include "ludex/Event.h"

#include "ludex/Ludex.h"

namespace ludex {

void Event::Log(const std::string& name, std::optional<EventData> data) {
  Ludex::LogEvent(name, std::move(data), false);
}

}  // namespace ludex
