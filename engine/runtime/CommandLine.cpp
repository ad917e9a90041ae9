/*
 * Turns the argument list into RuntimeOptions, or into nullopt with a message in error. Arguments
 * are read left to right: a flag is split from an inline "=value", then matched against the known
 * names, and needValue() fetches the next argument where one is required. Flags meant for other
 * layers are kept as text in settings. When a flag is repeated, the later value replaces the
 * earlier one.
 */
#include "engine/runtime/CommandLine.h"

#include <charconv>

namespace engine {
namespace {

// Flags that take a value and are passed on to other layers.
constexpr const char* kPassThrough[] = {"ludex-host", "ludex-key", "ludex-secret",
                                        "scene",      "ads",       "tutorial"};

bool parseNumber(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // The whole text must be a number: "12x" stops at the x and is refused, as are empty text and
  // values too large for long long.
  return ec == std::errc() && p == end;
}

}  // namespace

std::string CommandLine::usage() {
  // Kept by hand beside parse(): a new flag needs a line here as well as a branch there or a name
  // in kPassThrough.
  return "usage: pondaro [flags]\n"
         "  --headless            run without a window (offscreen renderer, fixed 1/60 s frames)\n"
         "  --frames N            stop after N frames\n"
         "  --screenshot FILE     write the last frame as PNG when the run ends\n"
         "  --script FILE         play a scripted session (see README)\n"
         "  --data-dir DIR        keep saved data in DIR\n"
         "  --assets DIR          load content from DIR\n"
         "  --seed N              seed the random source\n"
         "  --scene NAME          start in the scene Scenes/NAME (\"Showcase\": every drawn "
         "element)\n"
         "  --validate-assets     check every content file and exit\n"
         "  --dev                 developer run (cheat console)\n"
         "  --ludex-host URL      rewards service address\n"
         "  --ludex-key KEY       application key\n"
         "  --ludex-secret SECRET application secret\n"
         "  --ads OUTCOME         fix every rewarded ad's outcome: complete, skip or fail\n"
         "  --tutorial SERIES     the farm's tutorial lessons: main or numbered\n"
         "  --help                show this text\n";
}

std::optional<RuntimeOptions> CommandLine::parse(int argc, char** argv, std::string& error) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args, error);
}

std::optional<RuntimeOptions> CommandLine::parse(const std::vector<std::string>& args,
                                                 std::string& error) {
  RuntimeOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". Arguments without the
    // leading "--" are left whole.
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    // A following flag is never taken as the value ("--data-dir --frames 5").
    auto needValue = [&]() -> bool {
      // Taking the next argument advances i, so the main loop does not read it again as a flag.
      // Only a double dash marks a flag, so "--seed -5" does take "-5", which the number check
      // then refuses. An inline empty value, as in "--script=", is an error and does not borrow
      // the next argument.
      if (!inlineValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        value = args[++i];
      }
      if (value.empty()) {
        error = flag + " needs a value";
        return false;
      }
      return true;
    };
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this, so a bad flag later in the list still makes the whole parse
      // fail.
      o.help = true;
    } else if (flag == "--dev") {
      o.dev = true;
    } else if (flag == "--validate-assets") {
      o.validateAssets = true;
    } else if (flag == "--data-dir") {
      if (!needValue()) return std::nullopt;
      o.dataDir = value;
    } else if (flag == "--assets") {
      if (!needValue()) return std::nullopt;
      o.assetsDir = value;
    } else if (flag == "--screenshot") {
      if (!needValue()) return std::nullopt;
      o.screenshot = value;
    } else if (flag == "--script") {
      if (!needValue()) return std::nullopt;
      o.script = value;
    } else if (flag == "--seed" || flag == "--frames") {
      if (!needValue()) return std::nullopt;
      long long n = 0;
      if (!parseNumber(value, n) || n < 0) {
        error = flag + " needs a whole number, got \"" + value + "\"";
        return std::nullopt;
      }
      if (flag == "--seed") {
        o.seed = static_cast<uint64_t>(n);
      } else {
        // Capped before narrowing to int: 5000000000 becomes 1000000000, which fits.
        o.frames = n > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(n);
      }
    } else {
      bool known = false;
      for (const char* name : kPassThrough) {
        if (flag == std::string("--") + name) {
          if (!needValue()) return std::nullopt;
          // Stored under the name without dashes: "--scene Showcase" sets settings["scene"] to
          // "Showcase". The value's meaning is not checked here, so a wrong outcome for "--ads"
          // still parses.
          o.settings[name] = value;
          known = true;
        }
      }
      // Stray words end up here too: a bare "foo" is reported as an unknown flag.
      if (!known) {
        error = "unknown flag " + flag;
        return std::nullopt;
      }
    }
  }
  return o;
}

}  // namespace engine
