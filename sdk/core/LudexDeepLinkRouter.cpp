/*
 * Handles a URL the application was opened with: it records the opening, strips the scheme, splits
 * the rest at slashes and takes the first part as the action and the second as its data. The one
 * action known here opens the magic login screen with a signature computed from the data. Problems
 * end as log warnings.
 */
#include "ludex/LudexDeepLinkRouter.h"

#include <exception>

#include "engine/crypto/Crypto.h"
#include "engine/text/Regex.h"
#include "engine/util/Text.h"
#include "ludex/Ludex.h"
#include "ludex/LudexScreens.h"
#include "sdk/core/LudexWire.h"

namespace ludex {
namespace {
LudexLog& logger() { return Ludex::logger(); }
}  // namespace

// The event is logged before the empty check, so an opening without a URL is recorded too.
void LudexDeepLinkRouter::CheckDeeplink(const std::string& url) {
  Ludex::LogEvent("lx-system", wire::typed("applicationOpen"), true);
  if (url.empty()) return;
  try {
    static const auto scheme = engine::Regex::compile(".+://");
    std::string rest = url;
    if (auto match = scheme ? scheme->match(url) : std::nullopt) rest = url.substr(match->end());
    if (rest.empty()) return;
    if (rest.back() == '#') rest.pop_back();
    const auto parts = engine::text::split(rest, '/');
    const std::string action = parts.empty() ? std::string() : parts[0];
    const std::string magicData = parts.size() > 1 ? parts[1] : std::string();
    if (action.empty()) {
      logger().Warn("No action found for deeplink");
      return;
    }
    logger().Info("Executing deep link action " + action);
    if (action == "lx-magiclogin") {
      OpenMagicLogin(magicData);
    } else {
      logger().Warn("No action found for deeplink");
    }
  } catch (const std::exception& e) {
    logger().Warn(std::string("Could not open deeplink action: ") + e.what());
  }
}

void LudexDeepLinkRouter::OpenMagicLogin(const std::string& magicData) {
  // This text is logged when no screens are installed; otherwise MagicLogin() receives it and can
  // replace it.
  std::string failure = "the market view does not exist";
  LudexScreens* ui = LudexScreens::installed();
  if (ui == nullptr || !ui->MagicLogin(magicData, GenerateMagicSignature(magicData), failure)) {
    logger().Warn("Could not open deeplink action: " + failure);
  }
}

// The three parts are joined without separators, so their order is part of the result.
std::string LudexDeepLinkRouter::GenerateMagicSignature(const std::string& magicData) const {
  return engine::crypto::md5Hex(magicData + owner_.device().deviceKey + owner_.appKey);
}

}  // namespace ludex
