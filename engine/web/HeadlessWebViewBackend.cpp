/*
 * Makes headless views and finds them again without owning them. The caller owns each view; the
 * backend keeps a weak pointer to its token, which expires when the view is destroyed.
 */
#include "engine/web/HeadlessWebViewBackend.h"

namespace engine {

// A headless view that tells the backend it still lives through a token it owns.
class HeadlessWebViewBackend::Tracked : public HeadlessWebView {
 public:
  Tracked(const WebViewOptions& options, WebViewCallbacks callbacks)
      : HeadlessWebView(options, std::move(callbacks)),
        token(std::make_shared<HeadlessWebView*>(this)) {}
  std::shared_ptr<HeadlessWebView*> token;
};

std::unique_ptr<WebView> HeadlessWebViewBackend::create(const WebViewOptions& options,
                                                        WebViewCallbacks callbacks) {
  auto view = std::make_unique<Tracked>(options, std::move(callbacks));
  views_.push_back(view->token);
  return view;
}

// Expired entries are skipped but never removed, because created() counts them too.
std::vector<HeadlessWebView*> HeadlessWebViewBackend::live() const {
  std::vector<HeadlessWebView*> out;
  for (const auto& weak : views_) {
    if (auto token = weak.lock()) out.push_back(*token);
  }
  return out;
}

HeadlessWebView* HeadlessWebViewBackend::find(std::string_view name) const {
  // Walking backwards makes the newest view win when two share a name.
  const auto views = live();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if ((*it)->options().name == name) return *it;
  }
  return nullptr;
}

}  // namespace engine
