// The offline page's template renderer over any template text and any company values: it must
// end (no component recursion, no rescanning of inserted text) and never crash.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sdk/screens/TemplateData.h"
#include "sdk/screens/TemplateRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The input is split into a page, two components and a company name at NUL bytes.
  std::string parts[4];
  size_t part = 0;
  for (char c : input) {
    if (c == '\0' && part < 3) {
      ++part;
    } else {
      parts[part].push_back(c);
    }
  }
  ludex::TemplateData values;
  values.companyName = parts[3];
  values.companyPrivacyUrl = parts[3];
  const std::map<std::string, std::string> files = {{"Ludex/Web/Components/a", parts[1]},
                                                    {"Ludex/Web/Components/b", parts[2]},
                                                    {"Ludex/Web/Images/i", parts[3]}};
  ludex::TemplateRenderer renderer(
      [&values](std::string_view name) { return values.Get(name); },
      [&files](const std::string& path) -> std::shared_ptr<const std::string> {
        const auto it = files.find(path);
        return it == files.end() ? nullptr : std::make_shared<const std::string>(it->second);
      });
  std::string error;
  (void)renderer.RenderText(parts[0], error);
  return 0;
}
