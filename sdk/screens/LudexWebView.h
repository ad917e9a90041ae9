#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "ludex/LudexLog.h"

namespace engine {
class GameObject;
class World;
struct WebViewMargins;
}  // namespace engine

namespace ludex {

class MarketButton;
class Transition;
class Transitionable;
class WebViewObject;

// One platform web view of the marketplace UI on a scene object of its own, with a fade. The
// page's callbacks become calls of one request listener with the kind "link" or "loaded".
class LudexWebView {
 public:
  // (view, button, address unescaped, kind)
  using RequestListener =
      std::function<void(LudexWebView&, MarketButton*, const std::string&, const std::string&)>;

  static constexpr const char* HOST_PRODUCT = "PondaroEngine";

  explicit LudexWebView(engine::World& world, const std::string& name = "Ludex WebView",
                        int navbarPixels = 0);
  ~LudexWebView();
  LudexWebView(const LudexWebView&) = delete;
  LudexWebView& operator=(const LudexWebView&) = delete;

  static LudexLog& logger();
  // "Mozilla/5.0 LudexView[ AndroidSDK] <product> Notch:<n> portrait|landscape".
  static std::string UserAgent(float notch, bool portrait);
  // The margins and window of a view with a bar of navbarPixels on the current screen.
  static engine::WebViewMargins Margins(int navbarPixels);

  void Request(const std::string& url);
  void RequestPersistent(const std::string& filename);
  void Destroy();
  void SetRequestListener(RequestListener requestListener);
  void Stop();
  void SetCoins(int numCoins);
  void ClearIntercept(bool run = false);
  // Runs a script in the page.
  void Evaluate(const std::string& script);

  bool isVisible() const { return visibleFlag; }
  void setVisible(bool visible);
  float alpha() const;
  void setAlpha(float value);
  const std::string& name() const { return name_; }
  engine::GameObject* gameObject() const;
  // The address of the message being handed on, as the page wrote it (not unescaped).
  const std::string& rawAddress() const { return rawAddress_; }

  std::shared_ptr<Transition> hiding;
  bool visibleFlag = true;
  bool destroying = false;
  engine::Ref<MarketButton> button;
  engine::Ref<Transitionable> transitionable;
  bool destroyError = false;

 private:
  void OnPage(const std::string& address, const char* kind);

  std::string name_;
  engine::Ref<engine::GameObject> object_;
  engine::Ref<WebViewObject> host_;
  RequestListener requestListener_;
  std::string rawAddress_;
  std::shared_ptr<bool> alive_;
};

}  // namespace ludex
