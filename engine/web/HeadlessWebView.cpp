/*
 * Stores the callbacks and passes hand-made events to them, skipping any callback that is empty.
 */
#include "engine/web/HeadlessWebView.h"

namespace engine {

HeadlessWebView::HeadlessWebView(WebViewOptions options, WebViewCallbacks callbacks)
    : options_(std::move(options)), callbacks_(std::move(callbacks)) {}

void HeadlessWebView::deliverMessage(const std::string& address) const {
  if (callbacks_.message) callbacks_.message(address);
}

void HeadlessWebView::deliverLoaded(const std::string& address) const {
  if (callbacks_.loaded) callbacks_.loaded(address);
}

// Does nothing before the first load(). The address stays recorded, so a second call reports the
// same one again.
void HeadlessWebView::finishLoading() const {
  if (!loads_.empty()) deliverLoaded(loads_.back());
}

void HeadlessWebView::deliverError(const std::string& text) const {
  if (callbacks_.error) callbacks_.error(text);
}

}  // namespace engine
