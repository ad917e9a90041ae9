/*
 * Checks LudexWebView against a headless backend that records what a platform view is told:
 * margins, options, loads and scripts. The tests act on the wrapper and then look up the recorded
 * view by its name; in the other direction they deliver page messages through that view and watch
 * what the listener hears. Screen and the installed backend are global, so the fixture sets them
 * before a view is made and resets them afterwards. The percent-encoding helpers are tested on
 * their own, without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/util/LogCapture.h"
#include "engine/util/Text.h"
#include "engine/web/HeadlessWebViewBackend.h"
#include "engine/web/UriText.h"
#include "ludex/LudexLog.h"
#include "sdk/screens/LudexWebView.h"

namespace ludex {
namespace {

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::reset();
    engine::WebViewBackend::install(backend);
    LudexLog::SetLogLevel(LudexLogLevel::All);
  }
  void TearDown() override {
    engine::Screen::reset();
    engine::WebViewBackend::install(nullptr);
  }

  std::shared_ptr<engine::HeadlessWebViewBackend> backend =
      std::make_shared<engine::HeadlessWebViewBackend>();
  engine::World world;
};

TEST_F(WebViewTest, PartnerBarOnPortraitScreenWithNotch) {
  engine::Screen::setSafeArea({0, 30, 540, 900});
  LudexWebView partner(world, "Ludex Partner WebView", 76);
  const engine::HeadlessWebView* view = backend->find("Ludex Partner WebView");
  ASSERT_NE(view, nullptr);
  // The bar's 76 and the notch's 30 add up to the top margin, while the window height below loses
  // only the bar: 800 - 76 = 724.
  EXPECT_EQ(view->margins().top, 106);
  EXPECT_EQ(view->margins().left + view->margins().right + view->margins().bottom, 0);
  EXPECT_EQ(view->margins().windowWidth, 400);
  EXPECT_EQ(view->margins().windowHeight, 800 - 76);
  EXPECT_EQ(view->options().userAgent, "Mozilla/5.0 LudexView PondaroEngine Notch:30 portrait");
  EXPECT_TRUE(view->visible());
  EXPECT_EQ(view->textZoom(), 100);
}

TEST_F(WebViewTest, LandscapeViewWithoutBarHasNoMarginsAndATurnedWindow) {
  engine::Screen::setSize(960, 540);
  engine::Screen::setSafeArea({44, 0, 872, 540});
  LudexWebView market(world, "Ludex Marketplace WebView");
  const engine::HeadlessWebView* view = backend->find("Ludex Marketplace WebView");
  ASSERT_NE(view, nullptr);
  // The notch is now at the side, so it shows up in the user agent but adds nothing at the top.
  EXPECT_EQ(view->margins().top, 0);
  EXPECT_EQ(view->margins().windowWidth, 800);
  EXPECT_EQ(view->margins().windowHeight, 400);
  EXPECT_EQ(view->options().userAgent, "Mozilla/5.0 LudexView PondaroEngine Notch:44 landscape");
}

TEST_F(WebViewTest, RequestsAndScripts) {
  LudexWebView market(world, "Ludex Marketplace WebView");
  market.Request("http://127.0.0.1:8642/market place?device=a b");
  // A bare file name is resolved against the root of the file store and keeps its query; the
  // absolute path after it only gains the file scheme and escaped spaces.
  market.RequestPersistent("offline.html?t=12");
  market.RequestPersistent("/tmp/with space/page.html");
  market.SetCoins(250);
  market.ClearIntercept(true);
  market.ClearIntercept();
  market.Stop();
  const engine::HeadlessWebView* view = backend->find("Ludex Marketplace WebView");
  ASSERT_NE(view, nullptr);
  const std::string data = (engine::files().root() / "offline.html").string();
  EXPECT_EQ(view->loads(), (std::vector<std::string>{
                               "http://127.0.0.1:8642/market%20place?device=a%20b",
                               "file://" + engine::text::replaceAll(data, " ", "%20") + "?t=12",
                               "file:///tmp/with%20space/page.html"}));
  EXPECT_EQ(view->scripts(),
            (std::vector<std::string>{"lx.marketplace.setCoins(250);",
                                      "lx.marketplace.clearIntercept(true);",
                                      "lx.marketplace.clearIntercept(false);", "window.stop();"}));
}

TEST_F(WebViewTest, PageCallbacksReachTheListenerUnescaped) {
  engine::LogCapture log;
  LudexWebView market(world, "Ludex Marketplace WebView");
  std::vector<std::pair<std::string, std::string>> heard;
  std::string raw;
  market.SetRequestListener(
      [&](LudexWebView& v, MarketButton*, const std::string& url, const std::string& kind) {
        heard.emplace_back(url, kind);
        raw = v.rawAddress();
      });
  const engine::HeadlessWebView* view = backend->find("Ludex Marketplace WebView");
  view->deliverMessage("http://h/marketplace?x=caf%C3%A9#sync");
  // Checked before the next delivery, because each callback overwrites raw.
  EXPECT_EQ(raw, "http://h/marketplace?x=caf%C3%A9#sync");
  view->deliverLoaded("http://h/marketplace?device=a%20b");
  view->deliverError("boom");
  // The listener gets decoded UTF-8, with é as two bytes. The error adds no entry here; it shows
  // up in the log.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{
                       {"http://h/marketplace?x=caf\xC3\xA9#sync", "link"},
                       {"http://h/marketplace?device=a b", "loaded"}}));
  EXPECT_TRUE(log.contains("[LudexWebView] Error: boom"));
}

TEST_F(WebViewTest, DestroyClosesThePlatformView) {
  auto market = std::make_unique<LudexWebView>(world, "Ludex Marketplace WebView");
  ASSERT_NE(backend->find("Ludex Marketplace WebView"), nullptr);
  market->setAlpha(0.5f);
  EXPECT_FLOAT_EQ(market->alpha(), 0.5f);
  // The platform view is gone at once, while the world's object is looked for only after a frame
  // has run. The wrapper outlives this call, so its destructor still runs after Destroy.
  market->Destroy();
  EXPECT_EQ(backend->find("Ludex Marketplace WebView"), nullptr);
  world.frame(0.016f);
  EXPECT_EQ(world.find("Ludex Marketplace WebView"), nullptr);
}

TEST(UriTextTest, EncodingKeepsValuesInsideTheirMember) {
  EXPECT_EQ(engine::uri::percentEncode("a b&c=d#renew-deviceEVIL/é"),
            "a%20b%26c%3Dd%23renew-deviceEVIL%2F%C3%A9");
  // The percent sign is encoded too, so %23 in the text travels as %2523 and a single decoding
  // gives it back unchanged.
  EXPECT_EQ(engine::uri::percentDecode(engine::uri::percentEncode("x %23 y")), "x %23 y");
  // Malformed escapes stay as they are: a sign with nothing after it, with letters that are not
  // hex, or with one digit only.
  EXPECT_EQ(engine::uri::percentDecode("100%"), "100%");
  EXPECT_EQ(engine::uri::percentDecode("%zz%4"), "%zz%4");
}

}  // namespace
}  // namespace ludex
