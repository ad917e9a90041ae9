#pragma once

#include <cstdint>
#include <optional>

#include "sdk/core/ErrorContents.h"

namespace ludex {

// Wallet and coin rules, carried by most answers.
struct LudexContents : ErrorContents {
  std::optional<float> coins = 0.0f;  // an answer without `coins` reads as a balance of 0
  std::optional<bool> active;
  std::optional<int32_t> rate;
  std::optional<int32_t> coins_max_start;
  std::optional<int32_t> coins_max_checkpoint;
  std::optional<int32_t> coins_max_total;
  std::optional<int64_t> state;

  template <class V>
  void fields(V& v) {
    ErrorContents::fields(v);
    v("coins", coins);
    v("active", active);
    v("rate", rate);
    v("coins_max_start", coins_max_start);
    v("coins_max_checkpoint", coins_max_checkpoint);
    v("coins_max_total", coins_max_total);
    v("state", state);
  }
};

}  // namespace ludex
