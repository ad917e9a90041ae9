#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/web/HeadlessWebView.h"
#include "engine/web/WebViewBackend.h"

namespace engine {

// Web views for tests and headless runs; keeps a handle on every view it made.
class HeadlessWebViewBackend : public WebViewBackend {
 public:
  std::unique_ptr<WebView> create(const WebViewOptions& options,
                                  WebViewCallbacks callbacks) override;
  const char* name() const override { return "headless"; }

  // The live view whose name matches, the latest made first; null when none lives.
  HeadlessWebView* find(std::string_view name) const;
  // Every view made so far that still lives, in the order made.
  std::vector<HeadlessWebView*> live() const;
  size_t created() const { return views_.size(); }

 private:
  class Tracked;
  std::vector<std::weak_ptr<HeadlessWebView*>> views_;
};

}  // namespace engine
