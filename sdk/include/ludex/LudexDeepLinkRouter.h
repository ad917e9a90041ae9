#pragma once

#include <string>

namespace ludex {

class Ludex;

// Answers deep links: "scheme://lx-magiclogin/DATA" opens the magic login in the market view.
class LudexDeepLinkRouter {
 public:
  explicit LudexDeepLinkRouter(Ludex& owner) : owner_(owner) {}

  void CheckDeeplink(const std::string& url);
  // MD5 of magicData + device key + application key, lower-case hexadecimal.
  std::string GenerateMagicSignature(const std::string& magicData) const;

 private:
  void OpenMagicLogin(const std::string& magicData);

  Ludex& owner_;
};

}  // namespace ludex
