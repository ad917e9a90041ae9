#pragma once

#include <string>

namespace ludex {

// Body of URL_INIT. The device and application members are filled when the record is made.
struct InitializePayload {
  std::string app_key;
  std::string model;
  std::string os;
  std::string app_name;
  std::string app_version;
  std::string language;
  std::string country;

  InitializePayload();

  template <class V>
  void fields(V& v) {
    v("app_key", app_key);
    v("model", model);
    v("os", os);
    v("app_name", app_name);
    v("app_version", app_version);
    v("language", language);
    v("country", country);
  }
};

}  // namespace ludex
