#pragma once

#include <optional>
#include <string>

namespace ludex {

// Body of URL_SESSIONS that starts a session.
struct SessionStartPayload {
  std::string app_key;
  std::optional<std::string> device_key;
  std::string type = "start";
  std::optional<std::string> name;  // null for the automatic session
  std::optional<float> duration;    // expected seconds of a named session
  std::optional<std::string> timestamp;

  template <class V>
  void fields(V& v) {
    v("app_key", app_key);
    v("device_key", device_key);
    v("type", type);
    v("name", name);
    v("duration", duration);
    v("timestamp", timestamp);
  }
};

}  // namespace ludex
