#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/screens/TemplateData.h"

namespace ludex {

// Renders the set-up and offline pages from the templates under "Ludex/Web" and writes them to
// "offline.html" in the persistent data folder, from where the set-up view loads them.
class LudexWeb {
 public:
  static constexpr const char* OFFLINE_FILENAME = "offline.html";
  static constexpr const char* OFFLINE_TEMPLATE_RESOURCE_PATH = "Ludex/Web/offline";

  static void Initialize(const std::string& deviceLanguage, const std::string& deviceCountry);
  static void SetOptions(int coins, bool setupComplete);
  static void SetCompany(const std::string& companyName, const std::string& privacyUrl);
  static void SetAvailableCountries(const std::vector<std::string>& countryCodes);
  // Renders the page and replaces the file; false (logged) when it cannot be rendered or written.
  static bool WriteOfflineHtml();
  // The page, or nullopt with the reason when a template is missing or faulty.
  static std::optional<std::string> RenderHtml(std::string* error = nullptr);

  // "file://" + the page file's path, spaces written "%20".
  static std::string webPath();
  static TemplateData& templateData();
  // Back to the state of a new start.
  static void Reset();

 private:
  static void SetTemplateValues();
  static void RebuildStrings();
};

}  // namespace ludex
