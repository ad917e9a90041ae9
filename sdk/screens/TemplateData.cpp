/*
 * Maps the name of a template variable to the matching value in a TemplateData. Get searches one
 * shared table whose functions read a field from the object they are handed, so the table itself
 * holds no page data. The company name and the company privacy address are changed on the way out;
 * the other entries hand over their field as stored.
 */
#include "sdk/screens/TemplateData.h"

#include <map>

#include "engine/util/Text.h"
#include "engine/web/HtmlText.h"

namespace ludex {
namespace {

using Field = TemplateValue (*)(const TemplateData&);

// Built on the first call and then shared by every TemplateData. std::less<> lets find take a
// string_view without making a std::string first. A new field needs an entry here, or Get answers
// nullopt for its name.
const std::map<std::string, Field, std::less<>>& fieldTable() {
  static const std::map<std::string, Field, std::less<>> table = {
      {"navbarHeight", [](const TemplateData& d) -> TemplateValue { return d.navbarHeight; }},
      {"notchSizeX", [](const TemplateData& d) -> TemplateValue { return d.notchSizeX; }},
      {"notchSizeY", [](const TemplateData& d) -> TemplateValue { return d.notchSizeY; }},
      {"webPath", [](const TemplateData& d) -> TemplateValue { return d.webPath; }},
      {"coins", [](const TemplateData& d) -> TemplateValue { return d.coins; }},
      {"enSelected", [](const TemplateData& d) -> TemplateValue { return d.enSelected; }},
      {"esSelected", [](const TemplateData& d) -> TemplateValue { return d.esSelected; }},
      {"ptSelected", [](const TemplateData& d) -> TemplateValue { return d.ptSelected; }},
      {"jsonStrings", [](const TemplateData& d) -> TemplateValue { return d.jsonStrings; }},
      {"jsonCountryLanguages",
       [](const TemplateData& d) -> TemplateValue { return d.jsonCountryLanguages; }},
      {"availableCountriesUs",
       [](const TemplateData& d) -> TemplateValue { return d.availableCountriesUs; }},
      {"availableCountriesMx",
       [](const TemplateData& d) -> TemplateValue { return d.availableCountriesMx; }},
      {"availableCountriesCa",
       [](const TemplateData& d) -> TemplateValue { return d.availableCountriesCa; }},
      {"availableCountriesBr",
       [](const TemplateData& d) -> TemplateValue { return d.availableCountriesBr; }},
      {"usChecked", [](const TemplateData& d) -> TemplateValue { return d.usChecked; }},
      {"mxChecked", [](const TemplateData& d) -> TemplateValue { return d.mxChecked; }},
      {"caChecked", [](const TemplateData& d) -> TemplateValue { return d.caChecked; }},
      {"brChecked", [](const TemplateData& d) -> TemplateValue { return d.brChecked; }},
      {"companyName",
       [](const TemplateData& d) -> TemplateValue {
         return TemplateData::EscapeHtml(d.companyName);
       }},
      {"empty", [](const TemplateData& d) -> TemplateValue { return d.empty; }},
      {"setupIncomplete", [](const TemplateData& d) -> TemplateValue { return d.setupIncomplete; }},
      {"setupComplete", [](const TemplateData& d) -> TemplateValue { return d.setupComplete; }},
      {"ludexPrivacyUrl", [](const TemplateData& d) -> TemplateValue { return d.ludexPrivacyUrl; }},
      {"companyPrivacyUrl",
       [](const TemplateData& d) -> TemplateValue {
         // The scheme check sees the address as stored, and escaping comes last, so the page gets
         // the escaped form.
         return TemplateData::EscapeHtml(TemplateData::WebAddressOnly(d.companyPrivacyUrl));
       }},
      {"comingSoon", [](const TemplateData& d) -> TemplateValue { return d.comingSoon; }},
  };
  return table;
}

}  // namespace

// nullopt means that no entry has this name, which differs from a variable whose text is empty:
// TemplateRenderer fails on the first and inserts nothing for the second.
std::optional<TemplateValue> TemplateData::Get(std::string_view name) const {
  const auto& table = fieldTable();
  const auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second(*this);
}

std::string TemplateData::EscapeHtml(std::string_view text) { return engine::html::escape(text); }

std::string TemplateData::WebAddressOnly(const std::string& address) {
  const std::string lower = engine::text::toLower(address.substr(0, 8));
  if (engine::text::startsWith(lower, "http://") || engine::text::startsWith(lower, "https://")) {
    return address;
  }
  return {};
}

}  // namespace ludex
