#pragma once

#include <string>

namespace ludex_service {

// Admits admin requests: a loopback Host (no name a web page could point at loopback), no
// Origin other than loopback (no page of another site), and the start-up token.
class AdminGuard {
 public:
  // Makes a fresh token and, when a file is named, writes it there readable by the owner only.
  bool issueToken(const std::string& file, std::string& error);
  const std::string& token() const { return token_; }

  // Empty when admitted; otherwise why not. origin is null without an Origin header.
  std::string refusal(const std::string& host, const std::string* origin,
                      const std::string& authorization) const;

  static bool isLoopbackHost(const std::string& hostHeader);

 private:
  std::string token_;
};

}  // namespace ludex_service
