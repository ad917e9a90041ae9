/*
 * Keeps the values behind the offline page, renders the page from a template and writes it to the
 * persistent data folder. The setters mostly just store into a static WebState; nothing reaches
 * the page until RenderHtml copies that state into the shared TemplateData and rebuilds the JSON
 * strings. WriteOfflineHtml runs this path and saves the result, so it has to be called again
 * after a setter for the file to show the change.
 */
#include "sdk/screens/LudexWeb.h"

#include "engine/content/AssetLibrary.h"
#include "engine/platform/Screen.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Text.h"
#include "ludex/Ludex.h"
#include "ludex/LudexLog.h"
#include "sdk/screens/TemplateStrings.h"

namespace ludex {
namespace {

// Inputs as the setters received them, held apart from TemplateData, whose fields are derived from
// them at each render.
struct WebState {
  int coins = 0;
  bool setupComplete = false;
  std::string companyName;
  std::string companyPrivacyUrl;
  std::string deviceLanguage;
  std::string deviceCountry;
  std::vector<std::string> savedAvailableCodes;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
WebState& state() {
  static WebState s;
  return s;
}

LudexLog& logger() {
  static LudexLog log("LudexUI");
  return log;
}

bool portrait() {
  const auto o = engine::Screen::orientation();
  return o == engine::ScreenOrientation::Portrait ||
         o == engine::ScreenOrientation::PortraitUpsideDown;
}

}  // namespace

// The initialiser runs once, at the first call. Reset therefore has to set the privacy address
// again by itself.
TemplateData& LudexWeb::templateData() {
  static TemplateData data = [] {
    TemplateData d;
    d.ludexPrivacyUrl = Ludex::HOST + "/legal/raw/privacy";
    return d;
  }();
  return data;
}

std::string LudexWeb::webPath() {
  const std::string path = (engine::files().root() / OFFLINE_FILENAME).string();
  return "file://" + engine::text::replaceAll(path, " ", "%20");
}

void LudexWeb::Initialize(const std::string& deviceLanguage, const std::string& deviceCountry) {
  state().deviceLanguage = deviceLanguage;
  state().deviceCountry = deviceCountry;
}

void LudexWeb::SetOptions(int coins, bool setupComplete) {
  state().coins = coins;
  state().setupComplete = setupComplete;
}

void LudexWeb::SetCompany(const std::string& companyName, const std::string& privacyUrl) {
  state().companyName = companyName;
  state().companyPrivacyUrl = privacyUrl;
}

void LudexWeb::SetAvailableCountries(const std::vector<std::string>& countryCodes) {
  state().savedAvailableCodes = countryCodes;
  TemplateData& d = templateData();
  // Cleared first, so a new list replaces the old one instead of adding to it. Codes are compared
  // exactly: "us" sets nothing, unknown codes are passed over and a repeated code has no further
  // effect.
  d.availableCountriesUs = d.availableCountriesMx = d.availableCountriesCa =
      d.availableCountriesBr = false;
  for (const std::string& code : countryCodes) {
    if (code == "US") d.availableCountriesUs = true;
    if (code == "MX") d.availableCountriesMx = true;
    if (code == "CA") d.availableCountriesCa = true;
    if (code == "BR") d.availableCountriesBr = true;
  }
}

void LudexWeb::SetTemplateValues() {
  TemplateData& d = templateData();
  const engine::Rect safe = engine::Screen::safeArea();
  // Only one axis carries the inset: the top one in portrait, the left one in landscape. The other
  // is set to 0 so that no value from before a rotation remains.
  d.notchSizeY = portrait() ? static_cast<int>(safe.y) : 0;
  d.notchSizeX = portrait() ? 0 : static_cast<int>(safe.x);
  d.coins = state().coins;
  d.setupComplete = state().setupComplete;
  d.setupIncomplete = !state().setupComplete;
  d.companyName = state().companyName;
  d.companyPrivacyUrl = state().companyPrivacyUrl;
  d.webPath = webPath();
  d.ludexPrivacyUrl = Ludex::HOST + "/legal/raw/privacy";
  // Must stay in the same order as codes below, since both arrays are read with the same index.
  const std::pair<bool, std::string*> markets[] = {{d.availableCountriesUs, &d.usChecked},
                                                   {d.availableCountriesMx, &d.mxChecked},
                                                   {d.availableCountriesCa, &d.caChecked},
                                                   {d.availableCountriesBr, &d.brChecked}};
  const char* codes[] = {"US", "MX", "CA", "BR"};
  bool marked = false;
  for (size_t i = 0; i < 4 && !marked; ++i) {
    marked = markets[i].first && state().deviceCountry == codes[i];
    *markets[i].second = marked ? "checked" : "";
  }
  // True unless the device's country is one of the four and is also available: a device in "CA"
  // with only US and MX available gets true.
  d.comingSoon = !marked;
}

void LudexWeb::RebuildStrings() {
  TemplateData& d = templateData();
  // The company name is passed into the strings, so they are built anew at each render rather than
  // once.
  d.jsonStrings = TemplateStringsContainer(state().companyName).ToJson();
  d.jsonCountryLanguages = TemplateCountryLanguages::ToJson();
}

std::optional<std::string> LudexWeb::RenderHtml(std::string* error) {
  // Has to come before Render, which asks for values by name through a reference to the same
  // TemplateData.
  SetTemplateValues();
  RebuildStrings();
  const TemplateData& d = templateData();
  TemplateRenderer renderer(
      [&d](std::string_view name) { return d.Get(name); },
      [](const std::string& path) { return engine::AssetLibrary::current().text(path); });
  std::string reason;
  auto page = renderer.Render(OFFLINE_TEMPLATE_RESOURCE_PATH, reason);
  if (!page && error != nullptr) *error = reason;
  return page;
}

bool LudexWeb::WriteOfflineHtml() {
  std::string error;
  const auto page = RenderHtml(&error);
  // Returning before the write leaves the page file from an earlier successful run in place.
  if (!page) {
    logger().Error("Could not render the offline page: " + error);
    return false;
  }
  if (!engine::files().writeText(OFFLINE_FILENAME, *page)) {
    logger().Error("Could not write the offline page");
    return false;
  }
  return true;
}

void LudexWeb::Reset() {
  state() = WebState{};
  templateData() = TemplateData{};
  templateData().ludexPrivacyUrl = Ludex::HOST + "/legal/raw/privacy";
}

}  // namespace ludex
