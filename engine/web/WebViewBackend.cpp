/*
 * Holds the process-wide backend and picks which kind to make. choose() only returns a backend; it
 * takes effect once passed to install().
 */
#include "engine/web/WebViewBackend.h"

#include "engine/util/Log.h"
#include "engine/web/HeadlessWebViewBackend.h"
#include "engine/web/WebKitWebViewBackend.h"

namespace engine {
namespace {

std::shared_ptr<WebViewBackend>& slot() {
  static std::shared_ptr<WebViewBackend> backend;
  return backend;
}

}  // namespace

WebViewBackend& WebViewBackend::current() {
  // Also covers install(nullptr): the next call makes a fresh headless backend. The returned
  // reference does not keep the backend alive across a later install().
  if (!slot()) slot() = std::make_shared<HeadlessWebViewBackend>();
  return *slot();
}

void WebViewBackend::install(std::shared_ptr<WebViewBackend> backend) {
  slot() = std::move(backend);
}

std::shared_ptr<WebViewBackend> WebViewBackend::choose(bool headless) {
  if (!headless) {
    if (auto webkit = WebKitWebViewBackend::open()) return webkit;
    log::warning("web views: no display for WebKitGTK, pages are not shown");
  }
  return std::make_shared<HeadlessWebViewBackend>();
}

}  // namespace engine
