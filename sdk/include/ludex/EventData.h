#pragma once

#include "ludex/EventValue.h"
#include "ludex/OrderedMap.h"

namespace ludex {

// A custom event's data: keys to values, in the order they were added.
using EventData = OrderedMap<EventValue>;

}  // namespace ludex
