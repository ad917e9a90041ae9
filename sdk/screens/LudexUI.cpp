/*
 * Drives the market web view, a local set-up page that stands in until the market is ready, and a
 * partner page opened from a page message. Calls arrive from the core through an adapter, from
 * buttons, and from the pages, whose messages sit behind the "#" of an address and pass through
 * WebListener to HandleAction. All state is static: setupComplete and isLoaded decide which view a
 * tap shows, and shouldShow holds the button waiting for it. Views leave by a fade whose end hook
 * hides or destroys them. After a successful Initialize, another is refused until Reset.
 */
#include "sdk/screens/LudexUI.h"

#include <cmath>

#include "engine/crypto/Crypto.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Regex.h"
#include "engine/util/Text.h"
#include "engine/web/UriText.h"
#include "ludex/Ludex.h"
#include "ludex/LudexScreens.h"
#include "ludex/MarketButton.h"
#include "sdk/core/LudexCache.h"
#include "sdk/screens/LudexTransition.h"
#include "sdk/screens/LudexWeb.h"
#include "sdk/screens/LudexWebView.h"
#include "sdk/screens/Transitionable.h"

namespace ludex {
namespace {

// What the core asks of its screens, answered by LudexUI.
class LudexUIScreens : public LudexScreens {
 public:
  void Initialize(const InitializeUIOptions& options) override { LudexUI::Initialize(options); }
  void SetDeviceKey(const std::string& key, bool removePrevious, bool buildNew) override {
    LudexUI::SetDeviceKey(key, removePrevious, buildNew);
  }
  void SetCoins(float newCoins, bool instant, bool forceAll) override {
    LudexUI::SetCoins(newCoins, instant, forceAll);
  }
  void SetNotifications(int n) override { LudexUI::SetNotifications(n); }
  void SetCompanyData(const std::string& name, const std::string& privacyUrl) override {
    LudexUI::SetCompanyData(name, privacyUrl);
  }
  void SetCountries(const std::vector<std::string>& codes) override {
    LudexUI::SetCountries(codes);
  }
  void DestroyActive() override { LudexUI::DestroyActive(); }
  bool MagicLogin(const std::string& magicData, const std::string& signature,
                  std::string& failure) override {
    LudexUI::MagicLogin(magicData, signature);
    // LudexUI::MagicLogin returns nothing, so success is read from the existence of a market view;
    // it means the request was passed on, not that the login went through.
    if (LudexUI::webview()) return true;
    failure = "the market view cannot be built without a device key";
    return false;
  }
  void SetButtonsActive(bool active) override { MarketButton::SetActive(active); }
  void AdvanceTransitions(float seconds) override { LudexTransition::Update(seconds); }
};

// The application's callbacks, held in one struct so that Reset drops them with a single
// assignment. Any of them may be empty, so each call is preceded by a test.
struct Listeners {
  std::function<void(const std::string&)> giftEventListener;
  std::function<void(const std::string&, const std::optional<std::string>&, bool)> uiEventListener;
  std::function<void()> onSync;
  std::function<void(const RenewEvent&)> onRenew;
  std::function<void(const SetupEvent&)> onSetupComplete;
};

Listeners& listeners() {
  static Listeners l;
  return l;
}

std::string enc(const std::string& value) { return engine::uri::percentEncode(value); }

// Rounds down, with a small allowance for float error: 4.99995 becomes 5, while 4.5 becomes 4.
int32_t wholeCoins(float coins) {
  return engine::mathf::toIntSaturated(std::floor(coins + 0.0001f));
}

// A key of a page message, as a whole token: right after the "#" or a "-".
std::optional<std::string> token(const std::string& anchor, const char* key, const char* value) {
  // The key and value are pasted in as pattern text, so both must be valid regex. With key "coins"
  // and value "\d+", "#sync-coins25" gives "25", while "#sync-xcoins25" gives none.
  const auto regex = engine::Regex::compile(std::string("(?:^#|-)") + key + "(" + value + ")");
  if (!regex) return std::nullopt;
  const auto m = regex->match(anchor);
  if (!m) return std::nullopt;
  return m->group(1);
}

// Text that does not decode becomes empty, which HandleAction treats like a missing token.
std::string base64Text(const std::string& value) {
  return engine::crypto::base64Decode(value).value_or("");
}

bool webAddress(const std::string& address) {
  const std::string lower = engine::text::toLower(address.substr(0, 8));
  return engine::text::startsWith(lower, "http://") || engine::text::startsWith(lower, "https://");
}

std::string cacheBreaker() {
  // Changes the address as time passes: 12.7 seconds give "?t=12". FromOwnOrigin cuts the query
  // off before comparing, so the suffix does not hide the page's origin.
  return std::string(LudexWeb::OFFLINE_FILENAME) +
         "?t=" + std::to_string(static_cast<int64_t>(engine::Time::unscaledTime()));
}

// True while a view is on its way out, either fading or being destroyed. The pointer is
// dereferenced untested, so callers check it for null first.
bool busy(const std::shared_ptr<LudexWebView>& view) {
  return view->hiding != nullptr || view->destroying;
}

// Fades a view's opacity; `then` runs at the end.
std::shared_ptr<Transition> fade(LudexWebView& view, float to, float time, float delay = 0,
                                 std::function<void()> then = {}) {
  TransitionTargets t;
  t.alpha = to;
  t.easing = LudexEasing::OutQuad;
  if (then) t.onComplete = [then](engine::GameObject*) { then(); };
  // The result is null when the view's object has no Transitionable; `then` does not run in that
  // case. Callers that hide a view store the result in `hiding`, which marks the fade as running.
  return LudexTransition::To(view.gameObject(), delay, time, t);
}

}  // namespace

LudexLog& LudexUI::logger() {
  static LudexLog log("LudexUI");
  return log;
}

void LudexUI::install() { LudexScreens::install(std::make_shared<LudexUIScreens>()); }

// The three view slots are returned by reference. Binding a reference lets a caller fill or clear
// the slot, while copying the pointer keeps the view alive through a call that clears it, as
// EndWebviewTransition needs around DestroyWebview.
std::shared_ptr<LudexWebView>& LudexUI::offlineWebview() {
  static std::shared_ptr<LudexWebView> v;
  return v;
}
std::shared_ptr<LudexWebView>& LudexUI::partnerWebview() {
  static std::shared_ptr<LudexWebView> v;
  return v;
}
std::shared_ptr<LudexWebView>& LudexUI::webview() {
  static std::shared_ptr<LudexWebView> v;
  return v;
}
// The button whose tap still waits for a view, or whose view is open; while it is set, ShowMarket
// ignores further taps.
engine::Ref<MarketButton>& LudexUI::shouldShow() {
  static engine::Ref<MarketButton> b;
  return b;
}
// Holds AllButtonsDisabled between Initialize and Reset and is empty otherwise.
std::function<void()>& LudexUI::allButtonsDisabled() {
  static std::function<void()> f;
  return f;
}

std::string LudexUI::host() { return Ludex::HOST; }

void LudexUI::Reset() {
  for (auto* view : {&offlineWebview(), &partnerWebview(), &webview()}) {
    // Destroys even a visible view, which DestroyWebview would refuse to do for the market.
    if (*view) (*view)->Destroy();
    view->reset();
  }
  coins = 0;
  setupComplete = initialized = isLoaded = false;
  createMarketOn = CreateMarket::OnInit;
  destroyMarketOn = DestroyMarket::Never;
  partnerAutoClose.clear();
  numNotifications = 0;
  deviceKey.clear();
  deviceLanguage.clear();
  deviceCountry.clear();
  shouldShow().reset();
  allButtonsDisabled() = nullptr;
  listeners() = Listeners{};
}

// ---------------------------------------------------------------- set-up

void LudexUI::Initialize(const InitializeUIOptions& options) {
  // Both listeners are required, and a second call changes nothing until Reset has cleared
  // `initialized`.
  if (!options.giftEventListener || !options.uiEventListener || initialized) {
    logger().Error("Invalid init");
    return;
  }
  logger().Info("Initializing UI");
  listeners().giftEventListener = options.giftEventListener;
  listeners().uiEventListener = options.uiEventListener;
  coins = options.coins.value_or(0);
  allButtonsDisabled() = AllButtonsDisabled;
  initialized = true;
  createMarketOn = options.createMarketOn;
  destroyMarketOn = options.destroyMarketOn;
  deviceLanguage = options.deviceLanguage;
  deviceCountry = options.deviceCountry;
  numNotifications = LudexCache::GetNumNotifications();
  // Pushes the starting balance to the buttons before any view exists; views built later get the
  // coins through LudexWeb::SetOptions or SetCoins.
  SetCoins(static_cast<float>(coins), true, true);
  SetNotifications(numNotifications);
  listeners().onSetupComplete = options.onSetupComplete;
  listeners().onRenew = options.onRenew;
  listeners().onSync = options.onSync;
  const auto country = LudexCache::GetSetupCountry();
  // An earlier set-up counts only when the cache has both an age and a non-empty country;
  // SetupCompleted stores the two, and Renew removes them.
  setupComplete = LudexCache::GetSetupAge().has_value() && country && !country->empty();
  // LudexWeb gets language, country and options before LoadMarkets, because building the views
  // writes the offline page.
  LudexWeb::Initialize(deviceLanguage, deviceCountry);
  LudexWeb::SetOptions(coins, setupComplete);
  // In the other modes the views wait for SetDeviceKey, an enabled button or a tap.
  if (createMarketOn == CreateMarket::OnInit) LoadMarkets(false);
  logger().Info("Init ok");
}

// Stores the key, then lets createMarketOn decide whether to build now. OnInit always builds,
// OnButtonClicked builds when asked to or when a button already waits, and OnButtonEnable builds
// when asked to or when a button is already enabled.
void LudexUI::SetDeviceKey(const std::string& key, bool removePrevious, bool buildNew) {
  deviceKey = key;
  logger().Info("Setting device key");
  if (removePrevious) DestroyWebview();
  bool build = false;
  switch (createMarketOn) {
    case CreateMarket::OnInit:
      build = true;
      break;
    case CreateMarket::OnButtonClicked:
      build = buildNew || shouldShow().get() != nullptr;
      break;
    case CreateMarket::OnButtonEnable:
      // The hook serves buttons that are enabled later; the test after it serves those enabled
      // before this call.
      MarketButton::OnMarketButtonEnabled().add(
          nullptr, reinterpret_cast<const void*>(&BuildOnButtonEnabled),
          [] { BuildOnButtonEnabled(); });
      build = buildNew || MarketButton::isEnabled();
      break;
  }
  // The forced refresh matters for a visible market: DestroyWebview leaves it standing even with
  // removePrevious, so it has to load the address with the new key.
  if (build) BuildMarketWebview(false, true);
}

void LudexUI::LoadMarkets(bool removePrevious) { SetDeviceKey(deviceKey, removePrevious, true); }

// Enabling a button must not reload a market that is already there, so no refresh is forced; a
// loaded one only receives the current coins.
void LudexUI::BuildOnButtonEnabled() { BuildMarketWebview(false, false); }

// ---------------------------------------------------------------- views

void LudexUI::BuildMarketWebview(bool onlyOffline, bool forceRefresh) {
  engine::World* world = engine::World::current();
  if (world == nullptr) return;
  const std::string marketUrl =
      engine::text::format(URL_MARKETPLACE, host(), enc(deviceKey), enc(deviceLanguage));
  // Without a device key there is no market address to ask for, so only the set-up view below can
  // be built.
  if (!onlyOffline && !deviceKey.empty()) {
    // Bound by reference, so the assignment in the else branch fills the static slot.
    if (auto& market = webview()) {
      logger().Info("Market view is already built, refreshing");
      if (forceRefresh) {
        market->Request(marketUrl);
      } else if (isLoaded) {
        market->SetCoins(coins);
      }
    } else {
      logger().Info("Building market view");
      market = std::make_shared<LudexWebView>(*world, MARKET_VIEW);
      // Built out of sight; ShowWebview makes it visible later.
      market->setVisible(false);
      market->hiding = nullptr;
      // The listener is in place before the request, so that messages from the first load reach
      // it.
      market->SetRequestListener(WebListener);
      market->Request(marketUrl);
    }
  }
  // The set-up view is needed until the market has loaded and set-up is complete. A player who
  // finished set-up earlier therefore still gets it while the market loads.
  if (offlineWebview() || (isLoaded && setupComplete)) return;
  auto& setup = offlineWebview();
  setup = std::make_shared<LudexWebView>(*world, SETUP_VIEW);
  setup->setAlpha(0);
  setup->setVisible(false);
  setup->hiding = nullptr;
  // Options first, then the file, then the request: the page must be written with current values
  // before the view loads it.
  LudexWeb::SetOptions(coins, setupComplete);
  LudexWeb::WriteOfflineHtml();
  setup->SetRequestListener(WebListener);
  setup->RequestPersistent(cacheBreaker());
}

void LudexUI::ShowMarket(MarketButton* button) {
  Report("lx-tap-market", true);
  // Builds whatever is missing, such as a view destroyed after the last close, before choosing one
  // to show.
  BuildMarketWebview(false, false);
  // A button is already being served, so a second tap is reported but opens nothing.
  if (shouldShow().get() != nullptr) return;
  shouldShow() = button;
  if (setupComplete && isLoaded) {
    ShowWebview(button);
  } else {
    // The button stays in shouldShow, and WebListener brings up the market for it once that has
    // loaded and set-up is complete.
    ShowOfflineWebview(button);
  }
}

void LudexUI::ShowWebview(MarketButton* button) {
  auto market = webview();
  if (!market) return;
  // While the set-up view exists, the market turns opaque without a fade; the change-over comes
  // from HideOfflineWebview fading the set-up view away.
  if (!isLoaded || offlineWebview()) {
    market->setAlpha(1);
  } else if (market->alpha() < 1) {
    // Stops a fade-out still under way; otherwise its end would run EndWebviewTransition and hide
    // the view just asked for.
    LudexTransition::Cancel(market->hiding);
    market->hiding = nullptr;
    fade(*market, 1, 400);
  }
  // Coins and button are set only when the view comes into sight; a view caught during its
  // fade-out keeps the button it had.
  if (!market->isVisible()) {
    if (isLoaded) market->SetCoins(coins);
    market->setVisible(true);
    market->button = button;
  }
}

void LudexUI::ShowOfflineWebview(MarketButton* button) {
  auto setup = offlineWebview();
  if (!setup) return;
  // Transparent before it becomes visible, so the 400 ms fade starts from nothing.
  setup->setAlpha(0);
  setup->setVisible(true);
  setup->button = button;
  fade(*setup, 1, 400);
}

void LudexUI::HideWebview(bool wasError) {
  auto market = webview();
  if (!market) return;
  // A market that was not shown yet has no button of its own. It takes the waiting one before
  // shouldShow is cleared, so that EndWebviewTransition can still tell that button about the
  // close.
  if (market->button.get() == nullptr && shouldShow().get() != nullptr)
    market->button = shouldShow();
  shouldShow().reset();
  logger().Info(std::string("Called hide webview hiding:") + (market->hiding ? "yes" : "no") +
                " destroying: " + (market->destroying ? "true" : "false"));
  // Stored before the busy test, so an error reported during a running fade still counts when the
  // fade ends.
  market->destroyError = wasError;
  // One fade-out is enough; a second would end the transition, and call the close listener, twice.
  if (busy(market)) return;
  market->hiding = fade(*market, 0, 400, 0, EndWebviewTransition);
}

void LudexUI::EndWebviewTransition() {
  auto market = webview();
  if (!market) return;
  // Must come before DestroyWebview, which leaves a visible view alone.
  market->setVisible(false);
  market->hiding = nullptr;
  bool destroy = false;
  if (destroyMarketOn == DestroyMarket::OnClose) {
    destroy = true;
  } else if (destroyMarketOn == DestroyMarket::OnButtonDisable) {
    destroy = !MarketButton::isEnabled();
  } else {
    logger().Info("Preserving webview (Destroy Market On: Never)");
  }
  logger().Info(std::string("Ending webview hide transition, destroy:") +
                (destroy ? "True" : "False"));
  // Copied out of the view first, because the view may be destroyed before the close listener is
  // called.
  engine::Ref<MarketButton> button = market->button;
  // An error destroys the view in every mode, even with DestroyMarket::Never, so the next tap
  // builds a fresh one.
  if (destroy || market->destroyError) {
    market->destroyError = false;
    if (!market->destroying) {
      market->destroying = true;
      DestroyWebview();
    }
  }
  // Called last, so a listener that opens the market again finds the old view already hidden or
  // gone.
  if (MarketButton* b = button.get()) b->DispatchCloseListener();
}

void LudexUI::HideOfflineWebview(int delay) {
  auto setup = offlineWebview();
  if (setup) {
    logger().Info(std::string("Called hide offline webview hiding:") +
                  (setup->hiding ? "yes" : "no") +
                  " destroying: " + (setup->destroying ? "true" : "false"));
  }
  // A set-up view out of sight or already fading is left as it is, so repeated calls neither
  // restart the fade nor shorten its delay.
  if (!setup || !setup->isVisible() || setup->hiding) return;
  // Closing the set-up with no market behind it ends the button's wait, so it opens again.
  if (!webview()) shouldShow().reset();
  // The hook holds the view weakly and compares it with the slot, so a fade that ends after the
  // slot was refilled does not destroy the newer view.
  std::weak_ptr<LudexWebView> weak = setup;
  // `hiding` is set for the delay as well: with 1000 the view counts as busy for 1000 ms of
  // waiting plus 300 ms of fading, and coin updates and reloads pass it by.
  setup->hiding = fade(*setup, 0, 300, static_cast<float>(delay), [weak] {
    if (weak.lock() == offlineWebview()) DestroyOfflineWebView();
  });
}

void LudexUI::ShowPartnerWebview(const std::string& url, int pixels) {
  engine::World* world = engine::World::current();
  if (world == nullptr) return;
  auto& partner = partnerWebview();
  if (!partner) {
    // The pixel value is used only when the view is built; an existing partner view just loads the
    // new address.
    partner = std::make_shared<LudexWebView>(*world, PARTNER_VIEW, pixels);
    partner->setVisible(false);
    partner->hiding = nullptr;
    partner->SetRequestListener(PartnerWebListener);
  }
  partner->Request(url);
  partner->setVisible(true);
}

void LudexUI::HidePartnerWebview(bool wasError) {
  auto partner = partnerWebview();
  if (!partner || !partner->isVisible() || partner->hiding) return;
  if (auto market = webview()) market->destroyError = wasError;
  // As for the set-up view, only the view this fade began with may be destroyed at its end.
  std::weak_ptr<LudexWebView> weak = partner;
  partner->hiding = fade(*partner, 0, 300, 0, [weak] {
    if (weak.lock() == partnerWebview()) DestroyPartnerWebView();
  });
}

void LudexUI::PartnerWebListener(LudexWebView&, MarketButton*, const std::string& url,
                                 const std::string&) {
  // Waits for an address that contains the marker given by the checkout message. Without a marker
  // the partner page's addresses have no effect here.
  if (partnerAutoClose.empty() || url.find(partnerAutoClose) == std::string::npos) return;
  if (auto market = webview()) market->ClearIntercept(true);
  // Cleared after a match, so one marker acts once and later addresses of the same page are
  // ignored.
  partnerAutoClose.clear();
}

void LudexUI::DestroyWebview() {
  auto& market = webview();
  // A visible market is kept; to remove one, hide it first, as EndWebviewTransition does.
  if (!market || market->isVisible()) return;
  // The flag describes the page in this view, so it falls with it; otherwise ShowMarket would take
  // a newly built, still empty view for a loaded one.
  isLoaded = false;
  logger().Info("Destroying webview");
  market->Destroy();
  market.reset();
}

void LudexUI::DestroyOfflineWebView() {
  auto& setup = offlineWebview();
  if (!setup) return;
  logger().Info("Destroying offline webview");
  // Hidden here, so this works on a visible view too, unlike DestroyWebview.
  setup->setVisible(false);
  setup->Destroy();
  setup.reset();
}

void LudexUI::DestroyPartnerWebView() {
  auto& partner = partnerWebview();
  if (!partner) return;
  logger().Info("Destroying partner webview");
  partner->setVisible(false);
  partner->Destroy();
  partner.reset();
}

// Removes the set-up view in any state, but the market only when it is out of sight.
void LudexUI::DestroyActive() {
  DestroyWebview();
  DestroyOfflineWebView();
}

// Acts only in the OnButtonDisable mode, and there takes the market down directly, even while
// visible.
void LudexUI::AllButtonsDisabled() {
  if (destroyMarketOn != DestroyMarket::OnButtonDisable) return;
  if (auto& market = webview(); market && !market->destroying) {
    market->destroying = true;
    isLoaded = false;
    market->Destroy();
    market.reset();
  }
  DestroyOfflineWebView();
}

// ---------------------------------------------------------------- balance and data

void LudexUI::PushCoins() {
  // The set-up page needs the balance only until set-up is complete, and the market only once
  // loaded. A market still loading gets its coins from ShowWebview when it is shown.
  if (auto setup = offlineWebview(); setup && !busy(setup) && !setupComplete)
    setup->SetCoins(coins);
  if (auto market = webview(); market && isLoaded) market->SetCoins(coins);
}

void LudexUI::SetCoins(float newCoins, bool instant, bool forceAll) {
  coins = wholeCoins(newCoins);
  // The buttons get the rounded balance, not newCoins, so they show the same number as the pages.
  MarketButton::UpdateButtons(static_cast<float>(coins), instant, forceAll);
  PushCoins();
}

void LudexUI::SetNotifications(int32_t n) {
  numNotifications = n;
  LudexCache::SetNumNotifications(n, false);
  MarketButton::numNotifications = n;
  for (const auto& ref : MarketButton::buttons()) {
    // References to buttons that no longer exist read as null and are skipped.
    if (MarketButton* b = ref.get()) b->ShowMarker();
  }
}

void LudexUI::ReloadOfflinePage() {
  // The file is rewritten even without a view to show it; only a view that is not on its way out
  // loads it again.
  LudexWeb::WriteOfflineHtml();
  if (auto setup = offlineWebview(); setup && !busy(setup))
    setup->RequestPersistent(cacheBreaker());
}

void LudexUI::SetCompanyData(const std::string& companyName, const std::string& privacyUrl) {
  LudexWeb::SetOptions(coins, setupComplete);
  LudexWeb::SetCompany(companyName, privacyUrl);
  // Once set-up is complete the page is no longer needed, so new company data does not reload it.
  if (auto setup = offlineWebview(); setup && !busy(setup) && !setupComplete) ReloadOfflinePage();
}

void LudexUI::SetCountries(const std::vector<std::string>& countryCodes) {
  LudexWeb::SetOptions(coins, setupComplete);
  LudexWeb::SetAvailableCountries(countryCodes);
}

void LudexUI::MagicLogin(const std::string& magicData, const std::string& signature) {
  // A login may arrive before any button was tapped, so the market is built on demand; without a
  // device key or a world there is still none, and the call ends below.
  if (!webview()) BuildMarketWebview(false, false);
  auto market = webview();
  if (!market) return;
  // The player's choices from set-up come first; the device's own country and language fill in
  // when none are stored.
  const std::string country = LudexCache::GetSetupCountry().value_or(deviceCountry);
  const std::string language = LudexCache::GetSetupLanguage().value_or(deviceLanguage);
  market->Request(engine::text::format(URL_MARKETPLACE_MAGIC_LOGIN, host(), enc(deviceKey),
                                       enc(magicData), enc(signature), enc(country),
                                       enc(language)));
}

// ---------------------------------------------------------------- page messages

void LudexUI::Report(const std::string& id, bool toggleSession) {
  if (listeners().uiEventListener) listeners().uiEventListener(id, std::nullopt, toggleSession);
}

// Decides whether a message may be acted on. The set-up view must show exactly the local page,
// compared without query and fragment. Any other view must be on the host, and the host must end
// there or be followed by "/", "?" or "#": with host "H", "H/a" passes and "Hx/a" does not. An
// empty host matches nothing.
bool LudexUI::FromOwnOrigin(const LudexWebView& webView, const std::string& raw) {
  const std::string page = raw.substr(0, raw.find_first_of("?#"));
  if (&webView == offlineWebview().get()) return page == LudexWeb::webPath();
  const std::string origin = host();
  return !origin.empty() && (raw == origin || engine::text::startsWith(raw, origin + "/") ||
                             engine::text::startsWith(raw, origin + "?") ||
                             engine::text::startsWith(raw, origin + "#"));
}

void LudexUI::WebListener(LudexWebView& webView, MarketButton* button, const std::string& url,
                          const std::string& type) {
  // The unaltered address is preferred, because decoding must wait until the first "#" has been
  // found.
  const std::string& raw = webView.rawAddress().empty() ? url : webView.rawAddress();
  // This test comes before all handling, since a message can change the balance, the device key
  // and the set-up state.
  if (!FromOwnOrigin(webView, raw)) {
    logger().Warn("Ignored " + type + " message from another origin in " + webView.name());
    return;
  }
  auto market = webview();
  if (type == "link" && market && market->isVisible() && button != nullptr) {
    button->DispatchLinkListener();
  }
  // The anchor is read from the address as the page wrote it, and only then decoded, so that
  // an escaped "#" inside a value can never start a message.
  const size_t hash = raw.find('#');
  if (hash != std::string::npos) {
    const std::string anchor = engine::uri::percentDecode(raw.substr(hash));
    // Compiled once; the action is the run of word characters behind the "#", so
    // "#backclose-coins25" gives "backclose".
    static const engine::Regex actionPattern = *engine::Regex::compile("^#(\\w*)");
    const auto action = actionPattern.match(anchor);
    const std::string actionName = action ? action->group(1) : std::string();
    const bool wasError = anchor.find("error") != std::string::npos;
    const std::string gift = token(anchor, "gift", "\\w*").value_or("");
    // Any message may carry a balance. It is taken before the action runs, so a closing message
    // has updated the buttons by the time the view hides.
    if (const auto digits = token(anchor, "coins", "\\d+")) {
      int32_t value = 0;
      if (engine::text::tryParseInt(*digits, value)) {
        coins = value;
        LudexCache::SetCoins(static_cast<float>(value), true);
        MarketButton::UpdateButtons(static_cast<float>(coins), true, true);
      } else {
        // Digits too large for an int32_t leave the old balance untouched, and the log gets at
        // most 24 of them.
        logger().Warn("Ignored a coin count that does not fit: " + digits->substr(0, 24));
      }
    }
    // The closing, renewing and login messages end the handling here.
    if (HandleAction(webView, actionName, anchor, wasError, gift)) return;
  }
  // What follows concerns only the market finishing a load, not the set-up page.
  if (&webView == offlineWebview().get() || type != "loaded") return;
  isLoaded = true;
  // Until set-up is complete the set-up view stays in front, and SetupCompleted makes the switch
  // later.
  if (!setupComplete) return;
  if (auto m = webview(); m && shouldShow().get() != nullptr && !busy(m))
    ShowWebview(shouldShow().get());
  // The second of delay lets the market come up before the set-up view fades.
  HideOfflineWebview(1000);
}

// Carries out one page message. True ends the handling in WebListener; false, also for an unknown
// action, lets a "loaded" event with the same address still count as a load.
bool LudexUI::HandleAction(LudexWebView& webView, const std::string& action,
                           const std::string& anchor, bool wasError, const std::string& gift) {
  if (action == "backclose") {
    Report("lx-tap-back", true);
    if (!gift.empty() && listeners().giftEventListener) listeners().giftEventListener(gift);
    // Runs before the reset below, because it may still pass the waiting button to the market for
    // its close listener.
    HideWebview(wasError);
    HideOfflineWebview(0);
    shouldShow().reset();  // also when there is no market view: the button opens again
    return true;
  }
  if (action == "checkout") {
    if (anchor.find("close") != std::string::npos) {
      HidePartnerWebview(wasError);
      return false;
    }
    // The accepted characters exclude "-", so the value stops at the next token:
    // "#checkout-partnerQUJD-pixels120" yields "QUJD", which decodes to "ABC" and is then refused
    // as no web address.
    const std::string partner =
        base64Text(token(anchor, "partner", "[A-Za-z0-9+/]+={0,2}").value_or(""));
    const std::string marker =
        base64Text(token(anchor, "auto", "[A-Za-z0-9+/]+={0,2}").value_or(""));
    int32_t pixels = 76;
    if (const auto digits = token(anchor, "pixels", "\\d+")) {
      // The default is restored because a failed parse may have changed the variable. 10000 is
      // still accepted, while 12000 falls back to 76.
      if (!engine::text::tryParseInt(*digits, pixels) || pixels > 10000) pixels = 76;
    }
    if (!partner.empty()) {
      if (!webAddress(partner)) {
        logger().Warn("Ignored a partner page that is not a web address");
        // Leaves before the marker is stored, so a refused page does not change the one in use.
        return false;
      }
      ShowPartnerWebview(partner, pixels);
    }
    // A message without a marker keeps the earlier one.
    if (!marker.empty()) partnerAutoClose = marker;
  } else if (action == "setupcomplete") {
    SetupCompleted(webView, anchor);
  } else if (action == "sync") {
    if (listeners().onSync) listeners().onSync();
  } else if (action == "menu") {
    Report("lx-tap-menu", false);
  } else if (action == "logout") {
    Report("lx-tap-logout", false);
  } else if (action == "renew") {
    Renew(anchor);
    return true;
  } else if (action == "logingoogle" || action == "loginfacebook" || action == "loginapple") {
    OpenLogin(action);
    return true;
  }
  return false;
}

void LudexUI::SetupCompleted(LudexWebView&, const std::string& anchor) {
  // Done even for a repeated message, while everything below happens once per set-up.
  if (auto setup = offlineWebview()) setup->Stop();
  if (setupComplete) return;
  const std::string country = token(anchor, "country", "\\p{Lu}*").value_or("");
  const std::string language = token(anchor, "language", "\\p{L}*").value_or("");
  int32_t age = 1000;
  // A missing age gives empty text, which does not parse, so it ends as 1000, like a number too
  // large.
  if (!engine::text::tryParseInt(token(anchor, "age", "\\d*").value_or(""), age)) age = 1000;
  logger().Info("Completed setup with age " + std::to_string(age) + " and country " + country);
  // Without both values set-up stays open and nothing is stored, so the page can send the message
  // again.
  if (country.empty() || language.empty()) return;
  if (listeners().uiEventListener) {
    // Country and language travel as one text, such as "US_en".
    listeners().uiEventListener("lx-setupcomplete", country + "_" + language, false);
  }
  setupComplete = true;
  // Country and age are what Initialize looks for at the next start to skip set-up.
  LudexCache::SetSetupCountry(country, false);
  LudexCache::SetSetupLanguage(language, false);
  LudexCache::SetSetupAge(age, true);
  auto market = webview();
  // The loaded market was requested with the device's own values, so a different choice needs a
  // new request. Clearing isLoaded makes the block below wait; WebListener shows the market when
  // the new page has loaded.
  if ((country != deviceCountry || language != deviceLanguage) && isLoaded && market) {
    isLoaded = false;
    if (shouldShow().get() != nullptr) market->Stop();
    market->Request(engine::text::format(URL_MARKETPLACE_SETUP, host(), enc(deviceKey),
                                         enc(country), enc(language)));
  }
  // Reached with isLoaded still true when the choice matches the device, so the market can be
  // shown at once.
  if (shouldShow().get() != nullptr && isLoaded) {
    HideOfflineWebview(1000);
    ShowWebview(shouldShow().get());
  }
  if (listeners().onSetupComplete) listeners().onSetupComplete(SetupEvent{country, language, age});
}

void LudexUI::Renew(const std::string& anchor) {
  const std::string key = token(anchor, "device", "\\w*").value_or("");
  // A renewal without a key would leave the device without one.
  if (key.empty() || key == deviceKey) return;
  // Set-up, cached choices and balance belong to the old key, so all are dropped before the new
  // one is announced.
  setupComplete = false;
  LudexCache::SetSetupCountry(std::nullopt, false);
  LudexCache::SetSetupLanguage(std::nullopt, false);
  LudexCache::SetSetupAge(std::nullopt, true);
  deviceKey = key;
  coins = 0;
  MarketButton::UpdateButtons(0, true, true);
  LudexCache::SetCoins(0, true);
  // The options must carry the zero balance and open set-up before the offline page is written
  // again.
  LudexWeb::SetOptions(coins, setupComplete);
  ReloadOfflinePage();
  // deviceKey already holds the new key here, so a listener that calls back into this class works
  // with it.
  if (listeners().onRenew) listeners().onRenew(RenewEvent{key});
  HideWebview(false);
}

void LudexUI::OpenLogin(const std::string& action) {
  // The login page opens outside the application, which is told to keep running meanwhile.
  engine::Application::setRunInBackground(true);
  Report("lx-tap-" + action, false);
  // HandleAction passes only three names, so whatever is neither of the first two is the Apple
  // login.
  const char* format = action == "logingoogle"     ? URL_LOGIN_GOOGLE
                       : action == "loginfacebook" ? URL_LOGIN_FACEBOOK
                                                   : URL_LOGIN_APPLE;
  const std::string country = LudexCache::GetSetupCountry().value_or("US");
  engine::Application::openUrl(engine::text::format(format, host(), enc(deviceKey), enc(country)));
}

}  // namespace ludex
