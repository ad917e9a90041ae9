#pragma once

#include <string>

namespace ludex {

// The texts of the offline pages in one language.
struct TemplateStrings {
  std::string welcome, description, selectCountry, confirmAge, ageNotListed, legalAge, privacy,
      privacyCompany, restrictedAge, noInternet, comingSoon;

  // company stands in privacyCompany; "App" when empty.
  static TemplateStrings English(const std::string& company);
  static TemplateStrings Spanish(const std::string& company);
  static TemplateStrings Portuguese(const std::string& company);
};

// The texts of all three languages.
struct TemplateStringsContainer {
  TemplateStrings en, es, pt;

  explicit TemplateStringsContainer(const std::string& company);
  // Compact JSON, members in order; only quotes, backslashes and control characters escaped,
  // and "<" of the company name written "\u003c" so that the text is safe inside a script.
  std::string ToJson() const;
};

// Which language each market speaks, as compact JSON: US en, MX es, CA en, BR pt.
struct TemplateCountryLanguages {
  static std::string ToJson();
};

}  // namespace ludex
