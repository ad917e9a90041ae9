/*
 * Wraps one platform web view in a persistent scene object and turns its callbacks into calls of a
 * single listener. The constructor builds the object, attaches the view that the current backend
 * creates, and shows it at once. Page messages go through OnPage, which keeps the raw address and
 * passes on the decoded one; commands to the page go the other way as scripts through Evaluate.
 * The scene parts are held by Ref and tested at each use, so calls made after Destroy have no
 * effect on the page.
 */
#include "sdk/screens/LudexWebView.h"

#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Text.h"
#include "engine/web/UriText.h"
#include "engine/web/WebViewBackend.h"
#include "ludex/LudexSettings.h"
#include "ludex/MarketButton.h"
#include "sdk/screens/Transitionable.h"
#include "sdk/screens/WebViewObject.h"

namespace ludex {
namespace {

bool portraitScreen() {
  const auto o = engine::Screen::orientation();
  return o == engine::ScreenOrientation::Portrait ||
         o == engine::ScreenOrientation::PortraitUpsideDown;
}

float notchPixels(bool portrait) {
  const engine::Rect safe = engine::Screen::safeArea();
  return portrait ? safe.y : safe.x;
}

std::string spacesEscaped(const std::string& address) {
  return engine::text::replaceAll(address, " ", "%20");
}

}  // namespace

LudexLog& LudexWebView::logger() {
  static LudexLog log("LudexWebView");
  return log;
}

std::string LudexWebView::UserAgent(float notch, bool portrait) {
  std::string agent = "Mozilla/5.0 LudexView";
#if defined(__ANDROID__)
  agent += " AndroidSDK";
#endif
  agent += std::string(" ") + HOST_PRODUCT + " Notch:" + engine::text::floatToText(notch);
  agent += portrait ? " portrait" : " landscape";
  return agent;
}

// Window sizes are stored for portrait, so width and height swap in landscape; without a settings
// asset the defaults of WebViewWindowSize apply. A bar of 76 with a portrait inset of 44 gives a
// top margin of 120, while in landscape the inset is at the side and the top is 76. With
// navbarPixels below 1 the margins keep their defaults.
engine::WebViewMargins LudexWebView::Margins(int navbarPixels) {
  const bool portrait = portraitScreen();
  WebViewWindowSize size;
  if (auto settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID)) {
    size = settings->macosWindowSizePortrait;
  }
  engine::WebViewMargins m;
  m.windowWidth = portrait ? size.width : size.height;
  m.windowHeight = portrait ? size.height : size.width;
  if (navbarPixels >= 1) {
    m.top = navbarPixels + (portrait ? static_cast<int>(notchPixels(portrait)) : 0);
    m.windowHeight -= navbarPixels;
  }
  return m;
}

LudexWebView::LudexWebView(engine::World& world, const std::string& name, int navbarPixels)
    : name_(name), alive_(std::make_shared<bool>(true)) {
  visibleFlag = true;
  const bool portrait = portraitScreen();
  const engine::WebViewMargins margins = Margins(navbarPixels);

  engine::GameObject* object = world.createObject(name);
  world.markPersistent(object);  // the market outlives scene reloads, like the SDK
  object_ = object;
  transitionable = object->addComponent<Transitionable>();
  WebViewObject* host = object->addComponent<WebViewObject>();
  host_ = host;

  engine::WebViewOptions options;
  options.name = name;
  options.userAgent = UserAgent(notchPixels(portrait), portrait);
  options.windowWidth = margins.windowWidth;
  options.windowHeight = margins.windowHeight;
  // The backend owns the callbacks and may call them after this object has gone. Each one
  // therefore locks the weak pointer and reads the flag before it touches the captured this.
  std::weak_ptr<bool> alive = alive_;
  const auto guarded = [this, alive](auto call) {
    return [this, alive, call](const std::string& text) {
      if (auto a = alive.lock(); a && *a) call(this, text);
    };
  };
  engine::WebViewCallbacks callbacks;
  callbacks.message = guarded([](LudexWebView* v, const std::string& t) { v->OnPage(t, "link"); });
  callbacks.loaded = guarded([](LudexWebView* v, const std::string& t) { v->OnPage(t, "loaded"); });
  // Errors are logged and do not reach the request listener, so a listener learns of a failed load
  // only by the absence of "loaded".
  callbacks.error =
      guarded([](LudexWebView*, const std::string& t) { logger().Error("Error: " + t); });
  callbacks.httpError = callbacks.error;
  host->Attach(engine::WebViewBackend::current().create(options, std::move(callbacks)));
  // The view may be null here, as in the other methods that use it, and the setup is then skipped.
  if (engine::WebView* view = host->view()) {
    view->setMargins(margins);
    view->setTextZoom(100);
    view->setVisible(true);
  }
}

// The flag falls before Destroy, so a callback that arrives while the view closes is dropped
// instead of reaching a half-destroyed object.
LudexWebView::~LudexWebView() {
  *alive_ = false;
  Destroy();
}

engine::GameObject* LudexWebView::gameObject() const { return object_.get(); }

void LudexWebView::OnPage(const std::string& address, const char* kind) {
  // Stored before the listener runs, because the listener receives only the decoded text and reads
  // the original through rawAddress().
  rawAddress_ = address;
  const std::string text = engine::uri::percentDecode(address);
  if (requestListener_) requestListener_(*this, button.get(), text, kind);
}

void LudexWebView::Request(const std::string& url) {
  if (WebViewObject* host = host_.get(); host != nullptr && host->view() != nullptr) {
    host->view()->load(spacesEscaped(url));
  }
}

void LudexWebView::RequestPersistent(const std::string& filename) {
  // A leading slash marks a full path; any other name, such as "offline.html", is taken relative
  // to the persistent data root.
  const bool fullPath = !filename.empty() && filename.front() == '/';
  const std::string path = fullPath ? filename : (engine::files().root() / filename).string();
  Request("file://" + path);
}

void LudexWebView::Destroy() {
  // The view is closed while its scene object still exists. The Refs are reset at the end, so a
  // second call, such as the destructor's after an explicit Destroy, finds nothing to do.
  if (WebViewObject* host = host_.get()) host->Close();
  if (engine::GameObject* object = object_.get()) object->world().destroy(object);
  object_.reset();
  host_.reset();
}

void LudexWebView::SetRequestListener(RequestListener requestListener) {
  requestListener_ = std::move(requestListener);
}

void LudexWebView::Evaluate(const std::string& script) {
  if (WebViewObject* host = host_.get(); host != nullptr && host->view() != nullptr) {
    host->view()->evaluate(script);
  }
}

void LudexWebView::Stop() { Evaluate("window.stop();"); }

// SetCoins(12) runs "lx.marketplace.setCoins(12);" in the page, which must have defined that
// function by then.
void LudexWebView::SetCoins(int numCoins) {
  Evaluate("lx.marketplace.setCoins(" + std::to_string(numCoins) + ");");
}

void LudexWebView::ClearIntercept(bool run) {
  Evaluate(std::string("lx.marketplace.clearIntercept(") + (run ? "true" : "false") + ");");
}

void LudexWebView::setVisible(bool visible) {
  // The flag records the last request even when there is no view to apply it to, and isVisible()
  // reports this flag.
  visibleFlag = visible;
  if (WebViewObject* host = host_.get(); host != nullptr && host->view() != nullptr) {
    host->view()->setVisible(visible);
  }
}

float LudexWebView::alpha() const {
  const Transitionable* t = transitionable.get();
  // A view whose fade component is gone counts as fully transparent.
  return t != nullptr ? t->alpha() : 0;
}

void LudexWebView::setAlpha(float value) {
  if (Transitionable* t = transitionable.get()) t->setAlpha(value);
}

}  // namespace ludex
