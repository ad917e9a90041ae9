#pragma once

#include <functional>
#include <string>

namespace engine {

// What a web view reports back; every callback arrives on the main thread during the frame loop.
struct WebViewCallbacks {
  // The page navigated to an address with an anchor ("#..."); the address as the page wrote it.
  std::function<void(const std::string& address)> message;
  std::function<void(const std::string& text)> error;
  std::function<void(const std::string& text)> httpError;
  // A page finished loading; its address as loaded.
  std::function<void(const std::string& address)> loaded;
};

struct WebViewOptions {
  std::string name;  // the window title where the view is a window
  std::string userAgent;
  int windowWidth = 400;
  int windowHeight = 800;
  bool transparent = false;
  bool zoom = false;
};

// Pixels; the window size is used where the view is a window of its own.
struct WebViewMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool relative = false;
  int windowWidth = 400;
  int windowHeight = 800;
};

// One platform web view. Destroying it closes it.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual void setMargins(const WebViewMargins& margins) = 0;
  virtual void setTextZoom(int percent) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setAlpha(float alpha) = 0;
  virtual void load(const std::string& address) = 0;
  virtual void evaluate(const std::string& script) = 0;
};

}  // namespace engine
