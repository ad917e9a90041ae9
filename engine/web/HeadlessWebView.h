#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebView.h"

namespace engine {

// A web view that loads nothing: it records what it was asked to do, and a test delivers the
// page's navigations and load completions by hand.
class HeadlessWebView : public WebView {
 public:
  HeadlessWebView(WebViewOptions options, WebViewCallbacks callbacks);

  void setMargins(const WebViewMargins& margins) override { margins_ = margins; }
  void setTextZoom(int percent) override { textZoom_ = percent; }
  void setVisible(bool visible) override { visible_ = visible; }
  void setAlpha(float alpha) override { alpha_ = alpha; }
  void load(const std::string& address) override { loads_.push_back(address); }
  void evaluate(const std::string& script) override { scripts_.push_back(script); }

  // As the page would: a navigation to an anchored address, a finished load, an error.
  void deliverMessage(const std::string& address) const;
  void deliverLoaded(const std::string& address) const;
  // The last requested address finished loading.
  void finishLoading() const;
  void deliverError(const std::string& text) const;

  const WebViewOptions& options() const { return options_; }
  const WebViewMargins& margins() const { return margins_; }
  const std::vector<std::string>& loads() const { return loads_; }
  const std::vector<std::string>& scripts() const { return scripts_; }
  bool visible() const { return visible_; }
  float alpha() const { return alpha_; }
  int textZoom() const { return textZoom_; }

 private:
  WebViewOptions options_;
  WebViewCallbacks callbacks_;
  WebViewMargins margins_;
  std::vector<std::string> loads_;
  std::vector<std::string> scripts_;
  bool visible_ = false;
  float alpha_ = 1;
  int textZoom_ = 100;
};

}  // namespace engine
