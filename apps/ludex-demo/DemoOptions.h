#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ludex_demo {

// Command line of the example integration.
struct DemoOptions {
  std::optional<std::string> host;
  double seconds = 5.0;
  std::optional<std::string> dataDir;
  std::optional<std::string> gift;    // a gift token to redeem, as the marketplace hands one over
  std::optional<std::string> runLog;  // where the play times are appended
  bool verbose = false;
  bool market = false;  // open the marketplace from a market button, set up, close it
  bool help = false;
  std::vector<std::string> sdkArgs;  // --ludex-* flags, passed on to the SDK

  // args excludes the program name. Nullopt with a message on a bad command line.
  static std::optional<DemoOptions> parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();
};

}  // namespace ludex_demo
