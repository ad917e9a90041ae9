/*
 * Holds the reply to a gift request: the common error fields, an optional token and name, and a
 * redeem index that starts at 0.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/ErrorContents.h"

namespace ludex {

// Answer of URL_GIFT.
struct GiftContents : ErrorContents {
  std::optional<std::string> gift_token;
  std::optional<std::string> gift_name;
  int32_t redeem_index = 0;

  template <class V>
  void fields(V& v) {
    ErrorContents::fields(v);
    v("gift_token", gift_token);
    v("gift_name", gift_name);
    v("redeem_index", redeem_index);
  }
};

}  // namespace ludex
