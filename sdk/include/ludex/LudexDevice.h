#pragma once

#include <functional>
#include <string>

namespace ludex {

// What the SDK reads of the device and the application. Detected from the system on first use;
// a host may replace any value before the SDK starts.
struct LudexDevice {
  std::string model;      // device model name
  std::string os;         // operating-system description
  std::string appName;    // the application's product name
  std::string language;   // two-letter ISO language code
  std::string country;    // two-letter ISO region code
  std::string launchUrl;  // the address the application was opened through, if any

  static LudexDevice& current();
  // Back to what the system reports.
  static void redetect();

  // Deep-link activation: the platform calls activate() when the application is opened through
  // a link while it runs; the SDK's main component listens.
  static void activate(const std::string& url);
  static void setDeepLinkListener(std::function<void(const std::string&)> listener);
};

}  // namespace ludex
