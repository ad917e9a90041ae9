/*
 * Turns the demo's argument list into a DemoOptions value, or into an error message when the list
 * cannot be used. One pass goes from left to right: flags stand alone, and the other options take
 * the following argument as their value. Options meant for the SDK are not interpreted but
 * gathered in sdkArgs. The first bad argument ends the pass, so error holds one message and no
 * partly filled options are returned.
 */
#include "apps/ludex-demo/DemoOptions.h"

#include "engine/util/Text.h"

namespace ludex_demo {

std::string DemoOptions::usage() {
  return "usage: ludex-demo [--host URL] [--seconds N] [--data-dir DIR] [--gift TOKEN]\n"
         "                  [--market] [--run-log FILE] [--verbose] [--ludex-key KEY]\n"
         "                  [--ludex-secret SECRET]\n"
         "Starts a session, plays N seconds, checkpoints, logs an event, redeems a gift,\n"
         "stops and quits, as a game does with the Ludex SDK. --market opens the marketplace\n"
         "from a market button (WebKitGTK windows when a display is there), completes the\n"
         "set-up with the device's market and closes it from the page's back link. --run-log\n"
         "appends the session's start, its moments alive (every 0.2 s) and its stop, in Unix\n"
         "milliseconds.\n";
}

std::optional<DemoOptions> DemoOptions::parse(const std::vector<std::string>& args,
                                              std::string& error) {
  DemoOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value, so that the loop's own ++i lands on the next option: with "--gift",
    // "abc", "--market", i goes from 0 to 1 here and then to 2. An empty value counts as missing,
    // while one that begins with dashes is taken as it stands.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "missing value for " + arg;
        return std::nullopt;
      }
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--market") {
      o.market = true;
    } else if (arg == "--host" || arg == "--data-dir" || arg == "--gift" || arg == "--seconds" ||
               arg == "--run-log") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (arg == "--host") o.host = *v;
      if (arg == "--data-dir") o.dataDir = *v;
      if (arg == "--gift") o.gift = *v;
      if (arg == "--run-log") o.runLog = *v;
      // Zero is accepted; a negative number gets the same message as text that does not parse.
      if (arg == "--seconds" && (!engine::text::tryParseDouble(*v, o.seconds) || o.seconds < 0)) {
        error = "--seconds needs a number of seconds";
        return std::nullopt;
      }
    } else if (arg == "--ludex-key" || arg == "--ludex-secret" || arg == "--ludex-host") {
      const auto v = value();
      if (!v) return std::nullopt;
      // Name and value stay next to each other and in command-line order, and a repeated option is
      // passed on twice, whereas a repeated demo option keeps its last value.
      o.sdkArgs.insert(o.sdkArgs.end(), {arg, *v});
    } else {
      error = "unknown option: " + arg;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace ludex_demo
