/*
 * Holds the reply to the start-up request, adding the device key, market countries and company
 * details to what LudexContents carries.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/LudexContents.h"

namespace ludex {

// Answer of URL_INIT.
struct InitializeContents : LudexContents {
  std::optional<std::string> device_key;
  std::optional<std::string> countries;  // comma-separated market codes
  std::optional<std::string> company;
  std::optional<std::string> company_privacy;
  // Preset to 0, so a fresh record holds a value here, unlike the members above.
  std::optional<int32_t> notifications = 0;

  template <class V>
  void fields(V& v) {
    LudexContents::fields(v);
    v("device_key", device_key);
    v("countries", countries);
    v("company", company);
    v("company_privacy", company_privacy);
    v("notifications", notifications);
  }
};

}  // namespace ludex
