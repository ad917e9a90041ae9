/*
 * Describes the Linux machine and the running program in one shared LudexDevice, filled on first
 * use from system files, uname and the locale variables. Each source has a fallback, so detection
 * yields a record even when some are missing. It also passes launch URLs on to a single listener.
 */
#include "ludex/LudexDevice.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace ludex {
namespace {

// A file that cannot be opened gives an empty string, which detectModel() takes as a cue to try
// the next source.
std::string firstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string detectModel() {
  // Falls back to the machine type from uname, such as "x86_64", and then to "Desktop".
  std::string model = firstLine("/sys/class/dmi/id/product_name");
  if (!model.empty()) return model;
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : std::string("Desktop");
}

std::string detectOs() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

std::string detectAppName() {
  std::error_code ec;
  // The error_code overload reports failure without throwing; the name is then empty.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.filename().string();
}

// The locale name of the environment, as "ll_CC.encoding@modifier".
std::string localeName() {
  // LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable set to nothing counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool letters(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Language and region from the locale; the invariant "C" and "POSIX" locales read as en-US.
void detectCulture(LudexDevice& d) {
  std::string name = localeName();
  // "pt_BR.UTF-8" is cut to "pt_BR" and gives "pt" and "BR". "C" fails the two-letter test and
  // gives "en" and "US", while "de" keeps its language and gets "US".
  name = name.substr(0, name.find_first_of(".@"));
  const size_t sep = name.find_first_of("_-");
  std::string language = name.substr(0, sep);
  std::string region = sep == std::string::npos ? std::string() : name.substr(sep + 1);
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  d.language = letters(language, 2) ? language : "en";
  d.country = letters(region, 2) ? region : "US";
}

LudexDevice detect() {
  LudexDevice d;
  d.model = detectModel();
  d.os = detectOs();
  d.appName = detectAppName();
  detectCulture(d);
  return d;
}

std::function<void(const std::string&)>& listener() {
  static std::function<void(const std::string&)> l;
  return l;
}

}  // namespace

LudexDevice& LudexDevice::current() {
  static LudexDevice device = detect();
  return device;
}

// Assigns in place, so references from current() stay valid, but the whole record is replaced,
// including the launch URL.
void LudexDevice::redetect() { current() = detect(); }

// The URL is stored before the listener runs and is kept when there is none. Setting a listener
// later does not replay it.
void LudexDevice::activate(const std::string& url) {
  current().launchUrl = url;
  if (listener()) listener()(url);
}

void LudexDevice::setDeepLinkListener(std::function<void(const std::string&)> l) {
  listener() = std::move(l);
}

}  // namespace ludex
