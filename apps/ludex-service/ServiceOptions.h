#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludex_service {

// Command line of the service. The key and secret come from --app-key/--app-secret, else from
// LUDEX_APP_KEY/LUDEX_APP_SECRET, else the development application's values (the same as in
// assets/Ludex/settings.json).
struct ServiceOptions {
  static constexpr const char* kDevelopmentAppKey = "pondaro-dev";
  static constexpr const char* kDevelopmentAppSecret = "b720c6fc5cbb678e853807b78eaf783c44e947b9";
  static constexpr int kDefaultPort = 8642;

  int port = kDefaultPort;  // 0 picks a free port
  std::string db = "ludex-service.db";
  std::string bind = "127.0.0.1";
  std::optional<int> adminPort;  // default: port + 1 (a free one when port is 0)
  // Where the admin token is written (mode 0600); empty: nowhere. The command line's default is
  // the database's path + ".admin-token".
  std::string adminTokenFile;
  std::string appKey = kDevelopmentAppKey;
  std::string appSecret = kDevelopmentAppSecret;
  bool help = false;

  using Environment = std::function<const char*(const char*)>;

  // args excludes the program name. nullopt with a message on a bad command line.
  static std::optional<ServiceOptions> parse(const std::vector<std::string>& args,
                                             const Environment& environment, std::string& error);
  static std::string usage();

  int effectiveAdminPort() const;
};

}  // namespace ludex_service
