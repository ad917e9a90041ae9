#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/screens/TemplateRenderer.h"

namespace ludex {

// The variables of the offline page's templates; each field is a variable of its name.
struct TemplateData {
  int navbarHeight = 76;
  int notchSizeX = 0;
  int notchSizeY = 0;
  std::string webPath;
  int coins = 0;
  std::string enSelected, esSelected, ptSelected;
  std::string jsonStrings;
  std::string jsonCountryLanguages;
  bool availableCountriesUs = true;
  bool availableCountriesMx = true;
  bool availableCountriesCa = false;
  bool availableCountriesBr = false;
  std::string usChecked, mxChecked, caChecked, brChecked;
  std::string companyName;
  std::string empty;
  bool setupIncomplete = true;
  bool setupComplete = false;
  std::string ludexPrivacyUrl;
  std::string companyPrivacyUrl;
  bool comingSoon = false;

  // The variable as the page gets it: the company's name and address escaped for HTML.
  std::optional<TemplateValue> Get(std::string_view name) const;

  static std::string EscapeHtml(std::string_view text);
  // http and https addresses only; anything else becomes empty.
  static std::string WebAddressOnly(const std::string& address);
};

}  // namespace ludex
