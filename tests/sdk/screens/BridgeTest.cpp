/*
 * Drives the marketplace screens from end to end: a headless backend records what each web view
 * loads, and the test plays the page by delivering addresses whose fragment carries commands such
 * as setupcomplete, backclose, renew, sync or checkout. The effects are read back from the SDK's
 * static state, from the local cache and from the service's own records. That state outlives a
 * single test, so the fixture resets it around each one. Closing a view and reaching the service
 * take time, so the tests run frames until a condition holds instead of checking at once.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Crypto.h"
#include "engine/util/LogCapture.h"
#include "engine/web/HeadlessWebViewBackend.h"
#include "ludex/MarketButton.h"
#include "ludex/Session.h"
#include "sdk/LudexTestKit.h"
#include "sdk/ServiceProcess.h"
#include "sdk/screens/LudexTransition.h"
#include "sdk/screens/LudexUI.h"
#include "sdk/screens/LudexWeb.h"
#include "sdk/screens/LudexWebView.h"

namespace ludex {
namespace {

// The marketplace bridge on the real SDK core against the stand-in service, with web views
// that load nothing: the test delivers what the pages would send.
class BridgeTest : public ::testing::Test {
 protected:
  // The backend goes in first so that views created from here on are headless; the resets then
  // drop static state left by an earlier test in the same process.
  void SetUp() override {
    engine::WebViewBackend::install(backend);
    LudexUI::Reset();
    MarketButton::Reset();
    LudexTransition::Reset();
    LudexWeb::Reset();
  }
  // The screens are reset while the headless backend is still installed, and only then is it taken
  // out.
  void TearDown() override {
    LudexUI::Reset();
    LudexTransition::Reset();
    engine::WebViewBackend::install(nullptr);
  }

  // The SDK started with its screens and initialised against the service (which hands the
  // screens the device key); the key is returned.
  std::string start(testkit::LudexWorld& world) {
    // Installed before the world starts, so that the screens are there when the device key
    // arrives.
    LudexUI::install();
    world.start();
    // The key comes with the service's answer, so frames have to run first. EXPECT is used because
    // gtest's ASSERT cannot stand in a function that returns a value; after a timeout the test
    // goes on.
    EXPECT_TRUE(world.runUntil([] { return !LudexUI::deviceKey.empty(); }));
    EXPECT_TRUE(world.runUntilDrained());
    return LudexUI::deviceKey;
  }
  // Looks the view up afresh on each call and gives null when there is none of that name, which is
  // how the tests notice a destroyed view.
  engine::HeadlessWebView* view(const char* name) const { return backend->find(name); }
  // A market button on the interface, shown as the service reports the marketplace active.
  MarketButton* button(testkit::LudexWorld& world) {
    // Set before the component is added, since a button that starts while the marketplace is
    // inactive hides its object.
    MarketButton::active = true;
    return world.world().createObject("Market")->addComponent<MarketButton>();
  }
  std::string offlinePage() const { return LudexWeb::webPath() + "?t=0"; }
  // Gives an empty object when the service does not list the key, so that runUntil can poll with
  // it.
  engine::Json device(const std::string& key) const {
    const engine::Json state = service.state();
    for (const auto& d : state["devices"]) {
      if (d.value("device_key", "") == key) return d;
    }
    return engine::Json::object();
  }

  std::shared_ptr<engine::HeadlessWebViewBackend> backend =
      std::make_shared<engine::HeadlessWebViewBackend>();
  engine::LogCapture log;
  testkit::ServiceProcess service;
};

// ShowMarket creates both views but shows only the set-up, while the market loads out of sight.
// The set-up answers change the market's address, so it loads a second time before it is shown.
TEST_F(BridgeTest, FirstUseShowsTheSetUpThenTheMarket) {
  testkit::LudexWorld world(service.url());
  start(world);
  Session::Start();
  LudexUI::ShowMarket(button(world));
  engine::HeadlessWebView* setup = view(LudexUI::SETUP_VIEW);
  engine::HeadlessWebView* market = view(LudexUI::MARKET_VIEW);
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(market, nullptr);
  EXPECT_TRUE(setup->visible());
  EXPECT_FALSE(market->visible());
  // No country is known yet, so the address has only the device key and the default language.
  EXPECT_EQ(market->loads().back(),
            service.url() + "/marketplace?device=" + LudexCache::GetDeviceKey() + "&language=en");
  ASSERT_FALSE(setup->loads().empty());
  // rfind with position 0 matches only at the beginning, so the value of "t" is left open.
  EXPECT_EQ(setup->loads().back().rfind(LudexWeb::webPath() + "?t=", 0), 0u);
  EXPECT_TRUE(Ludex::preserveSession) << "play in the marketplace does not count";
  market->finishLoading();
  // The Part's own example: "age" also stands inside "language", only the token counts.
  setup->deliverMessage(offlinePage() + "#setupcomplete-countryMX-languagees-age21");
  // The fragment is read as tokens between hyphens, each a name run together with its value:
  // countryMX, languagees and age21.
  EXPECT_TRUE(LudexUI::setupComplete);
  EXPECT_EQ(LudexCache::GetSetupAge(), 21);
  EXPECT_EQ(LudexCache::GetSetupCountry(), "MX");
  EXPECT_EQ(market->loads().back(), service.url() + "/marketplace?device=" +
                                        LudexCache::GetDeviceKey() + "&country=MX&language=es");
  market->finishLoading();
  EXPECT_TRUE(market->visible());
  // The view is destroyed some frames later, not within the message; the setup pointer must not be
  // used after this wait.
  ASSERT_TRUE(world.runUntil([&] { return view(LudexUI::SETUP_VIEW) == nullptr; }));
  ASSERT_TRUE(world.runUntilDrained());
  // Polls the service's own record until the age has arrived. The service holds it as the string
  // "21", the cache as the number 21.
  ASSERT_TRUE(world.runUntil([&] {
    return device(LudexCache::GetDeviceKey())["setup_age"] == "21";
  })) << device(LudexCache::GetDeviceKey()).dump();
  EXPECT_EQ(device(LudexCache::GetDeviceKey())["setup_country"], "MX");
  const auto events = service.events("lx-setupcomplete");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["data"]["state"], "MX_es");
}

TEST_F(BridgeTest, BackCloseAppliesCoinsAndGiftAndFadesOut) {
  testkit::LudexWorld world(service.url());
  start(world);
  // Country, age and the flag are set directly, so that the market can show without the set-up
  // page.
  LudexCache::SetSetupCountry("US");
  LudexCache::SetSetupAge(30);
  LudexUI::setupComplete = true;
  Session::Start();
  LudexUI::ShowMarket(button(world));
  engine::HeadlessWebView* market = view(LudexUI::MARKET_VIEW);
  ASSERT_NE(market, nullptr);
  market->finishLoading();
  EXPECT_TRUE(market->visible());
  // One message carries several tokens: coins250 sets the wallet to 250 and giftAB12 adds the gift
  // token AB12. It is accepted although "device=x" in the query is not the real key.
  market->deliverMessage(service.url() + "/marketplace?device=x#backclose-coins250-giftAB12");
  EXPECT_EQ(LudexCache::GetCoins(), 250);
  EXPECT_EQ(MarketButton::startCoins, 250);
  EXPECT_TRUE(LudexCache::GetGiftTokens()->contains("AB12"));
  EXPECT_FALSE(Ludex::preserveSession) << "the session resumed";
  ASSERT_TRUE(world.runUntil([&] { return view(LudexUI::MARKET_VIEW) == nullptr; }))
      << "faded out and destroyed on close";
  EXPECT_EQ(LudexUI::shouldShow().get(), nullptr);
}

// The market takes messages from the service's origin and the set-up view from the offline page. A
// refused message changes nothing and logs one warning; the later steps use accepted origins and
// test the values instead.
TEST_F(BridgeTest, HostileOriginsAndValuesChangeNothing) {
  testkit::LudexWorld world(service.url());
  const std::string key = start(world);
  LudexUI::ShowMarket(nullptr);
  engine::HeadlessWebView* market = view(LudexUI::MARKET_VIEW);
  engine::HeadlessWebView* setup = view(LudexUI::SETUP_VIEW);
  ASSERT_NE(market, nullptr);
  ASSERT_NE(setup, nullptr);
  // Cleared so that the count of three below covers just the refused messages and no warnings from
  // the start.
  log.clear();
  market->deliverMessage("http://evil.test/#backclose-coins999");
  // The service's address is a prefix of this one, so a plain starts-with comparison would accept
  // it; the host has to match in full.
  market->deliverMessage(service.url() + ".evil.test/#renew-deviceEVIL");
  setup->deliverMessage("file:///tmp/other.html#setupcomplete-countryUS-languageen-age30");
  EXPECT_EQ(LudexCache::GetCoins(), 0);
  EXPECT_EQ(LudexCache::GetDeviceKey(), key);
  EXPECT_FALSE(LudexUI::setupComplete);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 3u);
  // Partner pages only over the web.
  market->deliverMessage(service.url() + "/m#checkout-partner" +
                         engine::crypto::base64Encode("javascript:alert(1)"));
  EXPECT_EQ(view(LudexUI::PARTNER_VIEW), nullptr);
  // The partner address travels in Base64 and is loaded decoded, and pixels90 becomes a top margin
  // of 90.
  market->deliverMessage(service.url() + "/m#checkout-pixels90-partner" +
                         engine::crypto::base64Encode("https://partner.test/pay?a=1"));
  engine::HeadlessWebView* partner = view(LudexUI::PARTNER_VIEW);
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->loads().back(), "https://partner.test/pay?a=1");
  EXPECT_EQ(partner->margins().top, 90);
  // Numbers that fit no integer: an unreadable age is 1000, a coin count is ignored.
  market->deliverMessage(service.url() + "/m#sync-coins99999999999");
  // 99999999999 is beyond the 32-bit maximum of 2147483647, so the wallet keeps its old value
  // instead of a truncated one.
  EXPECT_EQ(LudexCache::GetCoins(), 0);
  EXPECT_TRUE(log.contains("coin count that does not fit"));
  setup->deliverMessage(offlinePage() + "#setupcomplete-countryUS-languageen-age99999999999");
  EXPECT_EQ(LudexCache::GetSetupAge(), 1000);
}

TEST_F(BridgeTest, MagicLinkValuesAreEncodedAndBuildTheMarketView) {
  testkit::LudexWorld world(service.url());
  const std::string key = start(world);
  // Nothing has shown the market yet, so the view found below must come from the link.
  ASSERT_EQ(view(LudexUI::MARKET_VIEW), nullptr);
  LudexDevice::activate("pondaro://lx-magiclogin/abc%23renew-deviceEVIL&x=1");
  engine::HeadlessWebView* market = view(LudexUI::MARKET_VIEW);
  ASSERT_NE(market, nullptr) << "the magic login builds the market view it needs";
  const std::string loaded = market->loads().back();
  // The percent sign is itself escaped, so "%23" becomes "%2523", while "&" becomes "%26" and "="
  // becomes "%3D". The whole value thus stays inside the one "magic" parameter.
  EXPECT_NE(loaded.find("magic=abc%2523renew-deviceEVIL%26x%3D1&signature="), std::string::npos)
      << loaded;
  market->deliverLoaded(loaded);
  // Even an escaped "#" that reached an address is no anchor: the raw fragment is read.
  market->deliverLoaded(service.url() + "/login/magic?device=x&magic=abc%23renew-deviceEVIL");
  EXPECT_EQ(LudexCache::GetDeviceKey(), key);
  EXPECT_EQ(LudexUI::deviceKey, key);
}

TEST_F(BridgeTest, RenewTakesTheNewKeyAndClearsTheWallet) {
  testkit::LudexWorld world(service.url());
  start(world);
  // A new wallet is 0 anyway, so the 40 coins are what makes the clearing visible.
  LudexCache::SetCoins(40);
  LudexUI::ShowMarket(nullptr);
  view(LudexUI::MARKET_VIEW)->deliverMessage(service.url() + "/m#renew-deviceNEWKEY123");
  EXPECT_EQ(LudexCache::GetDeviceKey(), "NEWKEY123");
  EXPECT_EQ(LudexUI::deviceKey, "NEWKEY123");
  EXPECT_EQ(LudexCache::GetCoins(), 0);
  EXPECT_FALSE(LudexUI::setupComplete);
}

TEST_F(BridgeTest, OfflineSetUpClosedOpensAgain) {
  testkit::LudexWorld world;  // nothing answers: no device key, no market view
  LudexUI::install();
  world.start();
  // A few frames stand in for start(), which would wait in vain for a device key.
  world.frames(5);
  MarketButton* market = button(world);
  LudexUI::ShowMarket(market);
  ASSERT_EQ(view(LudexUI::MARKET_VIEW), nullptr);
  engine::HeadlessWebView* setup = view(LudexUI::SETUP_VIEW);
  ASSERT_NE(setup, nullptr);
  setup->deliverMessage(offlinePage() + "#backclose");
  ASSERT_TRUE(world.runUntil([&] { return view(LudexUI::SETUP_VIEW) == nullptr; }));
  LudexUI::ShowMarket(market);
  // Looked up again because the first view was destroyed and its pointer is dead.
  setup = view(LudexUI::SETUP_VIEW);
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->visible()) << "the button opens the set-up again";
}

TEST_F(BridgeTest, NeverDestroyedMarketReopensWithoutReloading) {
  testkit::LudexWorld world(service.url());
  start(world);
  LudexUI::destroyMarketOn = DestroyMarket::Never;
  LudexCache::SetSetupCountry("US");
  LudexCache::SetSetupAge(30);
  LudexUI::setupComplete = true;
  MarketButton* market = button(world);
  LudexUI::ShowMarket(market);
  // The local variable hides the helper of the same name, hence this->view here and below.
  engine::HeadlessWebView* view = this->view(LudexUI::MARKET_VIEW);
  ASSERT_NE(view, nullptr);
  view->finishLoading();
  const size_t loads = view->loads().size();
  view->deliverMessage(service.url() + "/marketplace#backclose");
  ASSERT_TRUE(world.runUntil([&] { return !view->visible(); }));
  // The view is already hidden; sixty more frames give a late destruction the chance to show
  // before the pointers are compared.
  world.frames(60);
  ASSERT_EQ(this->view(LudexUI::MARKET_VIEW), view) << "kept";
  LudexUI::ShowMarket(market);
  EXPECT_TRUE(view->visible());
  EXPECT_EQ(view->loads().size(), loads) << "shown again as it was";
}

// The marker object is active while the count is above zero, and the count itself is kept in the
// cache; no service is needed.
TEST_F(BridgeTest, NotificationMarkersFollowTheCount) {
  testkit::LudexWorld world;
  LudexUI::install();
  world.start();
  MarketButton* market = button(world);
  market->notificationsObject = world.world().createObject("Marker");
  LudexUI::SetNotifications(2);
  EXPECT_TRUE(market->notificationsObject->activeSelf());
  EXPECT_EQ(LudexCache::GetNumNotifications(), 2);
  LudexUI::SetNotifications(0);
  EXPECT_FALSE(market->notificationsObject->activeSelf());
}

TEST_F(BridgeTest, FadesStandStillWithoutFocus) {
  testkit::LudexWorld world;
  LudexUI::install();
  world.start();
  LudexUI::ShowMarket(nullptr);
  ASSERT_NE(LudexUI::offlineWebview(), nullptr);
  world.frames(6);  // 0.1 s of the 0.4 s fade in
  const float partly = LudexUI::offlineWebview()->alpha();
  EXPECT_GT(partly, 0);
  EXPECT_LT(partly, 1);
  world.world().queueFocus(false);
  // Sixty frames are a full second, longer than the whole 0.4 s fade, so a fade that ran on
  // without focus would reach 1. The remaining 0.3 s fits into the 30 frames, or 0.5 s, after
  // focus returns.
  world.frames(60);
  EXPECT_NEAR(LudexUI::offlineWebview()->alpha(), partly, 0.05f) << "no progress without focus";
  world.world().queueFocus(true);
  world.frames(30);
  EXPECT_FLOAT_EQ(LudexUI::offlineWebview()->alpha(), 1);
  EXPECT_FLOAT_EQ(view(LudexUI::SETUP_VIEW)->alpha(), 1) << "the platform view follows";
}

}  // namespace
}  // namespace ludex
