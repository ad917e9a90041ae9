// Page messages of the marketplace bridge: any address from the market, set-up or partner view
// must leave the SDK running, whatever its anchor holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/web/HeadlessWebViewBackend.h"
#include "fuzz/sdk/SdkFuzzWorld.h"
#include "ludex/Ludex.h"
#include "sdk/screens/LudexUI.h"
#include "sdk/screens/LudexWeb.h"
#include "sdk/screens/LudexWebView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto backend = [] {
    auto b = std::make_shared<engine::HeadlessWebViewBackend>();
    engine::WebViewBackend::install(b);
    return b;
  }();
  static bool started = [] {
    ludex::fuzz::sdk();
    ludex::LudexUI::install();
    ludex::LudexUI::deviceKey = "fuzzdevice";
    ludex::LudexUI::ShowMarket(nullptr);
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks the view and the kind of message; the rest is the page's part.
  const char* views[] = {ludex::LudexUI::MARKET_VIEW, ludex::LudexUI::SETUP_VIEW,
                         ludex::LudexUI::PARTNER_VIEW};
  const std::string origin =
      data[0] % 3 == 1 ? ludex::LudexWeb::webPath() : ludex::Ludex::HOST + "/marketplace";
  engine::HeadlessWebView* view = backend->find(views[data[0] % 3]);
  if (view == nullptr) {
    ludex::LudexUI::ShowMarket(nullptr);
    return 0;
  }
  if (data[0] & 8) {
    view->deliverLoaded(origin + input);
  } else {
    view->deliverMessage(origin + input);
  }
  ludex::LudexScreens::installed()->AdvanceTransitions(0.1f);
  engine::World::current()->frame(1.0f / 60);
  return 0;
}
