#pragma once

#include <memory>
#include <string>

#include "engine/web/WebView.h"

namespace engine {

// Makes the platform's web views and drives them from the frame loop (no second thread).
class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  virtual std::unique_ptr<WebView> create(const WebViewOptions& options,
                                          WebViewCallbacks callbacks) = 0;
  // Runs the toolkit's pending work; called once per frame.
  virtual void pump() {}
  // One of the backend's own windows is the active window of the desktop.
  virtual bool hasFocus() const { return false; }
  virtual const char* name() const = 0;

  // The installed backend; a headless one until another is installed.
  static WebViewBackend& current();
  static void install(std::shared_ptr<WebViewBackend> backend);
  // WebKitGTK in windows of its own when a display can be opened and `headless` is not asked
  // for, else the headless backend.
  static std::shared_ptr<WebViewBackend> choose(bool headless);
};

}  // namespace engine
