/*
 * Extends the initialisation body with the device key and the setup answers.
 */
#pragma once

#include <optional>
#include <string>

#include "sdk/core/InitializePayload.h"

namespace ludex {

// Body of URL_SYNC.
struct SyncPayload : InitializePayload {
  std::string device_key;
  std::string setup_age;  // decimal text, or empty without one
  std::optional<std::string> setup_country;
  std::optional<std::string> setup_language;
  bool track = false;

  template <class V>
  void fields(V& v) {
    // This template hides the base's fields, so without the explicit call the inherited members
    // would be missing from the body.
    InitializePayload::fields(v);
    v("device_key", device_key);
    v("setup_age", setup_age);
    v("setup_country", setup_country);
    v("setup_language", setup_language);
    v("track", track);
  }
};

}  // namespace ludex
