/*
 * Holds the reply to a logged event: the common error fields plus an optional event name.
 */
#pragma once

#include <optional>
#include <string>

#include "sdk/core/ErrorContents.h"

namespace ludex {

// Answer of URL_EVENTS.
struct EventContents : ErrorContents {
  std::optional<std::string> event_name;

  template <class V>
  void fields(V& v) {
    ErrorContents::fields(v);
    v("event_name", event_name);
  }
};

}  // namespace ludex
