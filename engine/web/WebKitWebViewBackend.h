#pragma once

#include <memory>

#include "engine/web/WebViewBackend.h"

namespace engine {

// WebKitGTK 4.1 web views, each in a window of its own beside the game. GTK runs on the main
// thread only: pump() iterates its main context once per frame.
class WebKitWebViewBackend : public WebViewBackend {
 public:
  // Null when WebKitGTK is not built in or no display can be opened.
  static std::shared_ptr<WebKitWebViewBackend> open();

  std::unique_ptr<WebView> create(const WebViewOptions& options,
                                  WebViewCallbacks callbacks) override;
  void pump() override;
  bool hasFocus() const override;
  const char* name() const override { return "webkitgtk"; }

 private:
  WebKitWebViewBackend() = default;
};

}  // namespace engine
