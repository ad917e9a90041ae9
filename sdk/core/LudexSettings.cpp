#include "ludex/LudexSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/json/JsonRecord.h"

namespace ludex {
namespace fs = std::filesystem;
namespace {

struct SettingsState {
  std::mutex mutex;
  std::optional<LudexOverrides> overrides;
  std::optional<std::string> assetsRoot;
  std::map<std::string, std::shared_ptr<LudexSettings>> loaded;
};

SettingsState& state() {
  static SettingsState s;
  return s;
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

const LudexOverrides& overridesLocked(SettingsState& s) {
  if (!s.overrides) s.overrides = LudexOverrides::fromEnvironment();
  return *s.overrides;
}

// Enumerations may be written by name; the record reads numbers.
template <class E>
void enumByName(engine::Json& object, const char* key, std::string& faults) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return;
  const auto names = engine::EnumNames<E>::names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == it->template get<std::string>()) {
      *it = static_cast<int>(i);
      return;
    }
  }
  faults += std::string(faults.empty() ? "" : "; ") + key + " has no value named " +
            it->template get<std::string>();
  object.erase(it);
}

std::vector<fs::path> candidateRoots(const SettingsState& s) {
  std::vector<fs::path> roots;
  if (s.assetsRoot) roots.emplace_back(*s.assetsRoot);
  if (auto env = environment("PONDARO_ASSETS")) roots.emplace_back(*env);
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
    roots.push_back(dir / "assets");
  }
#ifdef LUDEX_SOURCE_ASSETS
  roots.emplace_back(LUDEX_SOURCE_ASSETS);
#endif
  return roots;
}

std::optional<std::string> readAsset(const SettingsState& s, const std::string& path) {
  for (const fs::path& root : candidateRoots(s)) {
    std::ifstream in(root / (path + ".json"), std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

}  // namespace

LudexOverrides LudexOverrides::fromEnvironment() {
  LudexOverrides o;
  o.appKey = environment("LUDEX_APP_KEY");
  o.appSecret = environment("LUDEX_APP_SECRET");
  o.host = environment("LUDEX_HOST");
  return o;
}

LudexOverrides LudexOverrides::fromCommandLine(const std::vector<std::string>& args) {
  LudexOverrides o = fromEnvironment();
  const std::pair<const char*, std::optional<std::string> LudexOverrides::*> flags[] = {
      {"--ludex-key", &LudexOverrides::appKey},
      {"--ludex-secret", &LudexOverrides::appSecret},
      {"--ludex-host", &LudexOverrides::host}};
  for (size_t i = 0; i < args.size(); ++i) {
    for (const auto& [flag, member] : flags) {
      const std::string name(flag);
      if (args[i] == name && i + 1 < args.size()) {
        o.*member = args[++i];
      } else if (args[i].rfind(name + "=", 0) == 0) {
        o.*member = args[i].substr(name.size() + 1);
      }
    }
  }
  return o;
}

std::shared_ptr<LudexSettings> LudexSettings::parse(const std::string& text, std::string* error) {
  auto json = engine::parseJson(text, error);
  if (!json || !json->is_object()) {
    if (error && json) *error = "not a JSON object";
    return nullptr;
  }
  std::string faults;
  enumByName<CreateMarket>(*json, "createMarketOn", faults);
  enumByName<DestroyMarket>(*json, "destroyMarketOn", faults);
  enumByName<LudexLogLevel>(*json, "loggerOutputLevel", faults);
  auto settings = std::make_shared<LudexSettings>();
  std::string readFaults;
  engine::fromJson(*json, *settings, &readFaults);
  if (!readFaults.empty()) faults += (faults.empty() ? "" : "; ") + readFaults;
  if (error) *error = faults;
  return settings;
}

std::shared_ptr<LudexSettings> LudexSettings::loadAsset(const std::string& path) {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  if (auto it = s.loaded.find(path); it != s.loaded.end()) return it->second;
  const auto text = readAsset(s, path);
  if (!text) return nullptr;
  auto settings = parse(*text);
  if (!settings) return nullptr;
  settings->applyOverrides(overridesLocked(s));
  s.loaded[path] = settings;
  return settings;
}

void LudexSettings::applyOverrides(const LudexOverrides& o) {
  if (o.appKey) appKey = *o.appKey;
  if (o.appSecret) appSecret = *o.appSecret;
  if (o.host) host = *o.host;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
}

void LudexSettings::setOverrides(LudexOverrides overrides) {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  s.overrides = std::move(overrides);
  for (auto& [path, settings] : s.loaded) settings->applyOverrides(*s.overrides);
}

const LudexOverrides& LudexSettings::overrides() {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  return overridesLocked(s);
}

void LudexSettings::setAssetsRoot(std::string root) {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  s.assetsRoot = std::move(root);
}

void LudexSettings::unloadAll() {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  s.loaded.clear();
}

}  // namespace ludex
