/*
 * Joins an event's name and optional data with the device key, which may be absent, for sending.
 */
#pragma once

#include <optional>
#include <string>

#include "ludex/EventData.h"

namespace ludex {

// Body of URL_EVENTS.
struct EventPayload {
  std::optional<std::string> device_key;
  std::string event_name;
  std::optional<EventData> data;

  template <class V>
  void fields(V& v) {
    v("device_key", device_key);
    v("event_name", event_name);
    v("data", data);
  }
};

}  // namespace ludex
