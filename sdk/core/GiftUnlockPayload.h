/*
 * Names the device and the gift token; both are plain strings, so neither can be null.
 */
#pragma once

#include <string>

namespace ludex {

// Body of URL_GIFT.
struct GiftUnlockPayload {
  std::string device_key;
  std::string gift_token;

  template <class V>
  void fields(V& v) {
    v("device_key", device_key);
    v("gift_token", gift_token);
  }
};

}  // namespace ludex
