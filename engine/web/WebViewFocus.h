#pragma once

#include <vector>

namespace engine {

// The application keeps its focus while the game's window or one of its own web-view windows
// is active: opening the marketplace in a window beside the game is no loss of focus. A loss is
// delivered once neither has been active for a short grace, so that focus passing between the
// two windows, which the desktop reports in two steps, never shows.
class WebViewFocus {
 public:
  static constexpr float kGraceSeconds = 0.3f;

  // The game window's focus changes of this frame → the application's focus changes to deliver.
  std::vector<bool> filter(const std::vector<bool>& windowFocus, float dt, bool webViewFocused);

 private:
  bool windowFocused_ = true;
  bool delivered_ = true;  // the run starts focused
  float unfocusedFor_ = 0;
};

}  // namespace engine
