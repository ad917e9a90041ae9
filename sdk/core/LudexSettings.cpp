/*
 * Loads SDK settings from JSON assets, keeps them by path and lays overrides from the environment,
 * the command line or the caller over the file's values. loadAsset reads the text, parse turns it
 * into settings, applyOverrides adjusts them, and later loads of that path return the same shared
 * object. Overrides, content folder and loaded settings sit in one process-wide state behind one
 * mutex. Overrides built from a command line take effect only once they are passed to
 * setOverrides.
 */
#include "ludex/LudexSettings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/content/ResourceStore.h"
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
  // A variable that is set but empty counts as unset, so it cannot blank a value from the file.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The caller must hold the mutex, which is not recursive; calling the public overrides() under the
// lock would deadlock. The environment is read on first need only, and not at all if setOverrides
// came earlier.
const LudexOverrides& overridesLocked(SettingsState& s) {
  if (!s.overrides) s.overrides = LudexOverrides::fromEnvironment();
  return *s.overrides;
}

// Enumerations may be written by name or number; the record reads numbers. A value the
// enumeration does not have keeps the default.
template <class E>
void enumByName(engine::Json& object, const char* key, std::string& faults) {
  auto it = object.find(key);
  if (it == object.end()) return;
  const auto names = engine::EnumNames<E>::names();
  // An index in range stays as it is and a name becomes its index: for destroyMarketOn, "OnClose"
  // turns into 1, while 7 is reported and erased.
  if (it->is_number_integer() && it->template get<int64_t>() >= 0 &&
      it->template get<int64_t>() < static_cast<int64_t>(names.size())) {
    return;
  }
  for (size_t i = 0; it->is_string() && i < names.size(); ++i) {
    if (names[i] == it->template get<std::string>()) {
      *it = static_cast<int>(i);
      return;
    }
  }
  faults += std::string(faults.empty() ? "" : "; ") + key + " has no value " + it->dump();
  object.erase(it);
}

// The settings are a plain JSON object in the content folder (or the folder set for the SDK).
std::optional<std::string> readAsset(const SettingsState& s, const std::string& path) {
  const engine::ResourceStore store(s.assetsRoot ? fs::path(*s.assetsRoot)
                                                 : engine::ResourceStore::defaultRoot());
  const auto file = store.find(path, engine::ResourceKind::Definition);
  return file ? engine::ResourceStore::readFile(*file) : std::nullopt;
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
  std::map<std::string, std::string> flags;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--ludex-", 0) != 0) continue;
    // Drops the two dashes, so "--ludex-host=x" and "--ludex-host x" both store x under
    // "ludex-host". A last flag with neither form of value is ignored.
    const std::string flag = args[i].substr(2);
    const size_t equals = flag.find('=');
    if (equals != std::string::npos) {
      flags[flag.substr(0, equals)] = flag.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      flags[flag] = args[++i];
    }
  }
  return fromFlags(flags);
}

// Flags win over the environment, and names outside the table are ignored. Unlike an empty
// variable, a flag with an empty value does override.
LudexOverrides LudexOverrides::fromFlags(const std::map<std::string, std::string>& flags) {
  LudexOverrides o = fromEnvironment();
  const std::pair<const char*, std::optional<std::string> LudexOverrides::*> names[] = {
      {"ludex-key", &LudexOverrides::appKey},
      {"ludex-secret", &LudexOverrides::appSecret},
      {"ludex-host", &LudexOverrides::host}};
  for (const auto& [name, member] : names) {
    if (auto it = flags.find(name); it != flags.end()) o.*member = it->second;
  }
  return o;
}

// Null means the text is not a JSON object. Settings can also come back together with a non-empty
// error that lists the faulty members, so callers must test the pointer and not the text.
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

// The lock is held from lookup to insertion, so two threads asking for one path get the same
// object. Failures are not remembered, and the next call tries the file again.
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

// Unset overrides leave their fields alone. Trailing slashes are trimmed even when the host came
// from the file: "name//" becomes "name", while a lone "/" stays.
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
  // Settings already loaded are changed in place, so everyone who holds one sees the new values.
  for (auto& [path, settings] : s.loaded) settings->applyOverrides(*s.overrides);
}

const LudexOverrides& LudexSettings::overrides() {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  return overridesLocked(s);
}

// Affects later reads only: a path already loaded keeps its settings until unloadAll.
void LudexSettings::setAssetsRoot(std::string root) {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  s.assetsRoot = std::move(root);
}

void LudexSettings::unloadAll() {
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  // Holders keep their objects alive, but later setOverrides calls no longer reach them. The
  // overrides and the content folder stay.
  s.loaded.clear();
}

}  // namespace ludex
