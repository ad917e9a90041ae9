/*
 * Merges both focus sources and returns a value only when the delivered state changes.
 */
#include "engine/web/WebViewFocus.h"

namespace engine {

std::vector<bool> WebViewFocus::filter(const std::vector<bool>& windowFocus, float dt,
                                       bool webViewFocused) {
  if (!windowFocus.empty()) windowFocused_ = windowFocus.back();
  const bool focused = windowFocused_ || webViewFocused;
  if (focused) {
    unfocusedFor_ = 0;
    if (delivered_) return {};
    delivered_ = true;
    return {true};
  }
  if (!delivered_) return {};
  // With frames of 0.25 s, the first unfocused frame stays silent and the second, at 0.5, delivers
  // the loss.
  unfocusedFor_ += dt;
  if (unfocusedFor_ < kGraceSeconds) return {};
  delivered_ = false;
  unfocusedFor_ = 0;
  return {false};
}

}  // namespace engine
