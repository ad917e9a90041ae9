/*
 * Declares an interface made only of static members, so one marketplace exists per process and
 * callers need no object. State sits in inline variables and in accessors that return references,
 * which lets the shown, offline and partner views be replaced through the accessor itself. A
 * MarketButton enters through ShowMarket when the pointer is released, and reports through
 * allButtonsDisabled when the last enabled button goes. Page messages come back through the two
 * listeners, whose parameters match LudexWebView::RequestListener.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ludex/InitializeUIOptions.h"
#include "ludex/LudexLog.h"

namespace engine {
class World;
}

namespace ludex {

class LudexWebView;
class MarketButton;

// Owns the marketplace's three web views (market, set-up, partner), decides when each is built,
// shown, hidden and destroyed, and turns the pages' messages into SDK calls.
class LudexUI {
 public:
  // Placeholders are positional and their meaning differs between templates: {2} is the language
  // here but the country in URL_MARKETPLACE_SETUP, where the language moves to {3}. Arguments must
  // be ordered for each template separately.
  static constexpr const char* URL_MARKETPLACE = "{0}/marketplace?device={1}&language={2}";
  static constexpr const char* URL_MARKETPLACE_SETUP =
      "{0}/marketplace?device={1}&country={2}&language={3}";
  // Takes six arguments; the magic data and its signature come before country and language, so
  // those two shift to {4} and {5}.
  static constexpr const char* URL_MARKETPLACE_MAGIC_LOGIN =
      "{0}/login/magic?device={1}&magic={2}&signature={3}&country={4}&language={5}";
  // The three login templates take the same arguments in the same order (host, device, country),
  // so one argument list serves whichever is chosen.
  static constexpr const char* URL_LOGIN_GOOGLE =
      "{0}/login/google?device={1}&gamer=true&sdk=true&country={2}";
  static constexpr const char* URL_LOGIN_FACEBOOK =
      "{0}/login/facebook?device={1}&gamer=true&sdk=true&country={2}";
  static constexpr const char* URL_LOGIN_APPLE =
      "{0}/login/apple?device={1}&gamer=true&sdk=true&country={2}";

  static constexpr const char* MARKET_VIEW = "Ludex Marketplace WebView";
  static constexpr const char* SETUP_VIEW = "Ludex Setup WebView";
  static constexpr const char* PARTNER_VIEW = "Ludex Partner WebView";

  // Installs the screens into the SDK core; the views live in the world that runs.
  static void install();
  static LudexLog& logger();

  static void Initialize(const InitializeUIOptions& options);
  static void SetDeviceKey(const std::string& key, bool removePrevious = false,
                           bool buildNew = false);
  static void LoadMarkets(bool removePrevious = false);
  // The amount is a float while the coins field is an int32_t, so a fraction cannot survive in
  // that field.
  static void SetCoins(float newCoins, bool instant, bool forceAll = false);
  static void SetNotifications(int32_t newNumNotifications = 0);
  static void SetCompanyData(const std::string& companyName, const std::string& privacyUrl);
  static void SetCountries(const std::vector<std::string>& countryCodes);
  static void DestroyActive();
  static void MagicLogin(const std::string& magicData, const std::string& signature);
  static void ShowMarket(MarketButton* button);
  static void AllButtonsDisabled();
  static void BuildOnButtonEnabled();

  // The page-message bridge; public for the platform callbacks and tests.
  static void WebListener(LudexWebView& webView, MarketButton* button, const std::string& url,
                          const std::string& type);
  // A LudexWebView hands its listener the percent-decoded address as url and "link" or "loaded" as
  // type. The button may be null, because it is read from a Ref at the moment of the message.
  static void PartnerWebListener(LudexWebView& pWebview, MarketButton* button,
                                 const std::string& url, const std::string& type);

  // Static state.
  static inline int32_t coins = 0;
  static inline bool setupComplete = false;
  static std::shared_ptr<LudexWebView>& offlineWebview();
  static std::shared_ptr<LudexWebView>& partnerWebview();
  static std::shared_ptr<LudexWebView>& webview();
  // Returned by value, unlike the accessors above, so assigning to the result changes nothing.
  static std::string host();
  static inline bool initialized = false;
  static inline CreateMarket createMarketOn = CreateMarket::OnInit;
  static inline DestroyMarket destroyMarketOn = DestroyMarket::Never;
  static inline std::string partnerAutoClose;
  static inline int32_t numNotifications = 0;
  static inline std::string deviceKey;
  static inline bool isLoaded = false;
  static inline std::string deviceLanguage;
  static inline std::string deviceCountry;
  static engine::Ref<MarketButton>& shouldShow();
  // May hold no function: MarketButton::onDisable tests it before calling it, once the count of
  // enabled buttons has dropped to zero.
  static std::function<void()>& allButtonsDisabled();

  // Forgets every view and value (a new start of the application).
  static void Reset();

 private:
  static void BuildMarketWebview(bool onlyOffline = false, bool forceRefresh = false);
  static void ShowWebview(MarketButton* button);
  static void HideWebview(bool wasError = false);
  static void ShowOfflineWebview(MarketButton* button);
  static void HideOfflineWebview(int delay = 1000);
  static void ShowPartnerWebview(const std::string& url, int pixels = 76);
  static void HidePartnerWebview(bool wasError = false);
  static void EndWebviewTransition();
  static void DestroyWebview();
  static void DestroyOfflineWebView();
  static void DestroyPartnerWebView();
  static void LoadOfflinePage();
  static void ReloadOfflinePage();
  static void PushCoins();
  static void Report(const std::string& id, bool toggleSession);
  // Wants the address as the page wrote it, from LudexWebView::rawAddress. Decoding turns %2F into
  // a slash and %3F into a question mark, which can shift where the host part of an address ends.
  static bool FromOwnOrigin(const LudexWebView& webView, const std::string& rawAddress);
  // True when the message's handling ends with the action.
  static bool HandleAction(LudexWebView& webView, const std::string& action,
                           const std::string& anchor, bool wasError, const std::string& gift);
  static void SetupCompleted(LudexWebView& webView, const std::string& anchor);
  static void Renew(const std::string& anchor);
  static void OpenLogin(const std::string& action);
};

}  // namespace ludex
