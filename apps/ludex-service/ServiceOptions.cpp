/*
 * Turns the command line and environment into ServiceOptions. parse starts from the defaults, lets
 * the environment replace the credentials, then applies the flags from left to right, so a flag
 * beats the environment and the last of repeated flags wins. The first bad argument ends parsing
 * with a message and no options. The token file's path is derived last, when the database path is
 * final.
 */
#include "apps/ludex-service/ServiceOptions.h"

#include <charconv>

namespace ludex_service {
namespace {

// The number must fill the whole text: "80a" stops early, "" and "+80" do not parse, and "70000"
// is out of range. 0 is valid and asks for a free port.
std::optional<int> parsePort(const std::string& text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) {
    return std::nullopt;
  }
  return value;
}

// Lists the flags that take a value, which is why the help flags are absent. A new flag must be
// added here and in applyFlag, or it is refused.
bool isKnownFlag(const std::string& flag) {
  for (const char* known : {"--port", "--admin-port", "--db", "--bind", "--app-key", "--app-secret",
                            "--admin-token-file"}) {
    if (flag == known) return true;
  }
  return false;
}

// An empty variable counts as unset and keeps the default. Without a lookup function the
// environment is ignored.
void applyEnvironment(ServiceOptions& options, const ServiceOptions::Environment& environment) {
  if (!environment) return;
  if (const char* key = environment("LUDEX_APP_KEY"); key != nullptr && *key != '\0') {
    options.appKey = key;
  }
  if (const char* secret = environment("LUDEX_APP_SECRET"); secret != nullptr && *secret != '\0') {
    options.appSecret = secret;
  }
}

// Applies one "--flag value" pair; false with a message when the value is unusable.
bool applyFlag(ServiceOptions& options, const std::string& flag, const std::string& value,
               std::string& error) {
  if (flag == "--port" || flag == "--admin-port") {
    // For the admin port, emplace creates the number inside the optional so that both flags assign
    // to an int. Once set, even to 0, it is no longer derived from the API port.
    const auto port = parsePort(value);
    if (!port) {
      error = "invalid value for " + flag + ": " + value;
      return false;
    }
    (flag == "--port" ? options.port : options.adminPort.emplace()) = *port;
    return true;
  }
  std::string* target = flag == "--db"                 ? &options.db
                        : flag == "--bind"             ? &options.bind
                        : flag == "--app-key"          ? &options.appKey
                        : flag == "--app-secret"       ? &options.appSecret
                        : flag == "--admin-token-file" ? &options.adminTokenFile
                                                       : nullptr;
  if (target == nullptr || value.empty()) {
    error = "empty value for " + flag;
    return false;
  }
  *target = value;
  return true;
}

}  // namespace

std::optional<ServiceOptions> ServiceOptions::parse(const std::vector<std::string>& args,
                                                    const Environment& environment,
                                                    std::string& error) {
  ServiceOptions options;
  applyEnvironment(options, environment);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Help takes no value and does not stop parsing, so a bad argument after it still fails.
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    if (!isKnownFlag(flag)) {
      error = "unknown option: " + flag;
      return std::nullopt;
    }
    // Guards the args[++i] below, which reads the value and also steps over it so that it is not
    // taken for a flag.
    if (i + 1 >= args.size()) {
      error = "missing value for " + flag;
      return std::nullopt;
    }
    if (!applyFlag(options, flag, args[++i], error)) return std::nullopt;
  }
  // With "--db /tmp/a.db" and no token file given, the path becomes "/tmp/a.db.admin-token".
  if (options.adminTokenFile.empty()) options.adminTokenFile = options.db + ".admin-token";
  return options;
}

// The defaults are written out by hand here, so a change to those in ServiceOptions needs one here
// too.
std::string ServiceOptions::usage() {
  return "usage: ludex-service [--port N] [--db FILE] [--bind ADDR] [--admin-port N]\n"
         "                     [--app-key KEY] [--app-secret SECRET]\n"
         "  --port N        API port (default 8642; 0 picks a free one)\n"
         "  --db FILE       SQLite database (default ludex-service.db)\n"
         "  --bind ADDR     API address (default 127.0.0.1)\n"
         "  --admin-port N  admin port on 127.0.0.1 (default: port + 1)\n"
         "  --admin-token-file FILE  where the admin token is written, mode 0600\n"
         "                  (default: the database's path + .admin-token)\n"
         "  --app-key, --app-secret  application credentials (default: LUDEX_APP_KEY and\n"
         "                  LUDEX_APP_SECRET, else the development application)\n";
}

// An API port of 8642 gives 8643. With port 0 the admin port is 0 as well, so each server picks
// its own free port.
int ServiceOptions::effectiveAdminPort() const {
  if (adminPort) return *adminPort;
  return port == 0 ? 0 : port + 1;
}

}  // namespace ludex_service
