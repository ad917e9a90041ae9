#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "ludex/CreateMarket.h"
#include "ludex/DestroyMarket.h"
#include "ludex/GiftListenerEvent.h"
#include "ludex/InitializeEvent.h"
#include "ludex/LudexLogLevel.h"
#include "ludex/WebViewWindowSize.h"

namespace ludex {

// Values that replace the authored key, secret and host, so that a deployment keeps its secret
// out of the repository: environment variables first, command-line flags over them.
struct LudexOverrides {
  std::optional<std::string> appKey;
  std::optional<std::string> appSecret;
  std::optional<std::string> host;

  // LUDEX_APP_KEY, LUDEX_APP_SECRET, LUDEX_HOST.
  static LudexOverrides fromEnvironment();
  // --ludex-key, --ludex-secret, --ludex-host, each as "--flag value" or "--flag=value", over
  // the environment. Other arguments are ignored.
  static LudexOverrides fromCommandLine(const std::vector<std::string>& args);
  // The same flags as the runtime keeps them ("ludex-key" to its value), over the environment.
  static LudexOverrides fromFlags(const std::map<std::string, std::string>& flags);
};

// The SDK's settings asset "Ludex/settings" (definition asset, authored per application).
class LudexSettings {
 public:
  static constexpr const char* RESOURCE_ID = "Ludex/settings";
  static constexpr const char* DEFAULT_HOST = "http://127.0.0.1:8642";

  std::string appKey;
  std::string appSecret;
  CreateMarket createMarketOn = CreateMarket::OnButtonClicked;
  DestroyMarket destroyMarketOn = DestroyMarket::OnClose;
  WebViewWindowSize macosWindowSizePortrait;
  LudexLogLevel loggerOutputLevel = LudexLogLevel::Error;
  // Listeners are attached by code; an asset file cannot name them.
  engine::Event<const InitializeEvent&> initListener;
  engine::Event<const GiftListenerEvent&> giftListener;
  int32_t version = 1;
  // The service base address: scheme and host, no trailing slash.
  std::string host = DEFAULT_HOST;

  template <class V>
  void fields(V& v) {
    v("appKey", appKey);
    v("appSecret", appSecret);
    v("createMarketOn", createMarketOn);
    v("destroyMarketOn", destroyMarketOn);
    v("macosWindowSizePortrait", macosWindowSizePortrait);
    v("loggerOutputLevel", loggerOutputLevel);
    v("version", version);
    v("host", host);
  }

  // The shared asset of the path (one object per path for the run, overrides applied), or null
  // when it cannot be found or read.
  static std::shared_ptr<LudexSettings> loadAsset(const std::string& path);
  // Reads settings from JSON text; enumerations by name or number. Null when not an object.
  static std::shared_ptr<LudexSettings> parse(const std::string& text,
                                              std::string* error = nullptr);

  // Replaces key, secret and host of every settings object loaded from now on, and of those
  // already loaded.
  static void setOverrides(LudexOverrides overrides);
  static const LudexOverrides& overrides();
  // The content folder to read settings from instead of the engine's default one.
  static void setAssetsRoot(std::string root);
  // Forgets the loaded assets, so that the next load reads the files again.
  static void unloadAll();

  void applyOverrides(const LudexOverrides& overrides);
};

}  // namespace ludex
