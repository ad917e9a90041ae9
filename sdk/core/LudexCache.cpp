/*
 * Keeps the SDK's persistent state in one in-memory CacheData and converts it to and from file
 * text. Getters and setters reach the record through instance(), which runs load() on first use.
 * Setters go through store(), which writes to disk just when the caller asks for it. SaveCache()
 * encodes the whole record, so one save also carries earlier changes that were set without saving.
 * NextState() takes a cheaper path: it marks the counter as changed and leaves the write to
 * SaveIfChanged().
 */
#include "sdk/core/LudexCache.h"

#include <exception>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "sdk/core/LudexNetwork.h"

namespace ludex {
namespace {

// An empty pointer means that nothing is loaded, a state that instance() ends, Unload() restores
// and SaveIfChanged() tests for.
std::unique_ptr<CacheData>& slot() {
  static std::unique_ptr<CacheData> cache;
  return cache;
}

// Null maps (a file that wrote them as null) would break every user of the shared maps.
void repair(CacheData& data) {
  if (!data.sessions) data.sessions = std::make_shared<SessionMap>();
  if (!data.giftTokens) data.giftTokens = std::make_shared<OrderedMap<bool>>();
  // Sessions stored as null are dropped by building a second map, which avoids erasing during
  // iteration: {a: session, b: null} becomes {a: session}. The result is moved into the existing
  // map object, so the shared pointer itself stays the same.
  SessionMap kept;
  for (auto& [key, session] : *data.sessions) {
    if (session) kept.set(key, session);
  }
  *data.sessions = std::move(kept);
}

// The member pointer picks the field, so the setters share one body. T is deduced from both
// arguments and must match exactly, which is why SetDeviceKey() first turns its string into an
// optional.
template <class T>
T store(T CacheData::*member, T value, bool save) {
  // The assignment comes before the save because SaveCache() encodes the record as it stands at
  // that moment.
  LudexCache::data().*member = value;
  if (save) LudexCache::SaveCache();
  return value;
}

// Empty text is stored as no value; GetDeviceKey() maps that back to an empty string.
std::optional<std::string> textOrNone(const std::string& value) {
  return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

}  // namespace

// The returned reference is valid until Unload(). If load() throws, the slot stays empty and the
// next call tries again.
CacheData& LudexCache::instance() {
  auto& cache = slot();
  if (!cache) cache = std::make_unique<CacheData>(load());
  return *cache;
}

CacheData& LudexCache::data() { return instance(); }

// Changes that were not saved are lost with the record. Maps handed out earlier live on through
// their shared pointers, but no longer belong to the cache.
void LudexCache::Unload() { slot().reset(); }

// Ends in one of three ways: no file gives a default record, an unreadable file is moved aside and
// gives a default record, and a readable file gives its contents even when some members were
// faulty.
CacheData LudexCache::load() {
  LudexNetwork::WaitForWrites();  // a save of this process may still be under way
  engine::FileStore& files = engine::files();
  const auto text = files.readText(cacheFileName);
  if (!text) return CacheData{};
  std::string faults;
  auto data = decode(*text, &faults);
  if (!data) {
    // Keep the unreadable file for inspection and start as a fresh install.
    const auto aside = files.moveAside(cacheFileName);
    engine::log::error(std::string("[LudexCache] Could not read the Ludex cache (") + faults +
                       "), moved it to " + (aside ? aside->string() : "nowhere") +
                       " and started a new one");
    return CacheData{};
  }
  // Here decoding succeeded, so the faults name single members and the rest of the record is used.
  if (!faults.empty()) {
    engine::log::warning("[LudexCache] Ludex cache members kept at their initial values: " +
                         faults);
  }
  // The move is needed to avoid a copy, since the value inside the optional is not itself a local
  // variable.
  return std::move(*data);
}

std::string LudexCache::encode(const CacheData& data) {
  return engine::crypto::base64Encode(engine::dumpJson(engine::toJson(data)));
}

// On failure `faults` receives the reason for rejecting the whole text, on success the members
// that were skipped. It may be null, in which case the reason is dropped.
std::optional<CacheData> LudexCache::decode(const std::string& fileText, std::string* faults) {
  // Surrounding whitespace, such as a final newline, is removed before the text reaches the Base64
  // decoder.
  const auto bytes = engine::crypto::base64Decode(engine::text::trim(fileText));
  if (!bytes) {
    if (faults) *faults = "not Base64";
    return std::nullopt;
  }
  std::string error;
  const auto json = engine::parseJson(*bytes, &error);
  // Valid JSON is not enough: an array such as [1] parses but is turned down, because members are
  // read by name.
  if (!json || !json->is_object()) {
    if (faults) *faults = json ? "not a JSON object" : error;
    return std::nullopt;
  }
  CacheData data;
  engine::fromJson(*json, data, faults);
  // Must follow fromJson(), which can overwrite the initial maps with null ones.
  repair(data);
  return data;
}

// Clears the counter mark first, as the text written here includes the counter. A standard
// exception ends as a warning, so callers do not learn of a failed save.
void LudexCache::SaveCache() {
  counterChanged() = false;
  try {
    // The text is made here, so later changes of the record do not reach this save.
    LudexNetwork::WriteCache(encode(instance()));
  } catch (const std::exception& e) {
    engine::log::warning(std::string("Failed to save Ludex cache (This can happen sometimes): ") +
                         e.what());
  }
}

std::string LudexCache::GetDeviceKey() { return instance().deviceKey.value_or(""); }
std::string LudexCache::SetDeviceKey(const std::string& value, bool save) {
  store(&CacheData::deviceKey, textOrNone(value), save);
  return value;
}
float LudexCache::GetCoins() { return instance().coins; }
float LudexCache::SetCoins(float value, bool save) { return store(&CacheData::coins, value, save); }
float LudexCache::GetPastCoins() { return instance().pastCoins; }
float LudexCache::SetPastCoins(float value, bool save) {
  return store(&CacheData::pastCoins, value, save);
}
float LudexCache::GetPendingCoins() { return instance().pendingCoins; }
float LudexCache::SetPendingCoins(float value, bool save) {
  return store(&CacheData::pendingCoins, value, save);
}
int32_t LudexCache::GetRedeemRate() { return instance().redeemRate; }
int32_t LudexCache::SetRedeemRate(int32_t value, bool save) {
  return store(&CacheData::redeemRate, value, save);
}
int32_t LudexCache::GetCoinsMaxStart() { return instance().coinsMaxStart; }
int32_t LudexCache::SetCoinsMaxStart(int32_t value, bool save) {
  return store(&CacheData::coinsMaxStart, value, save);
}
int32_t LudexCache::GetCoinsMaxCheckpoint() { return instance().coinsMaxCheckpoint; }
int32_t LudexCache::SetCoinsMaxCheckpoint(int32_t value, bool save) {
  return store(&CacheData::coinsMaxCheckpoint, value, save);
}
int32_t LudexCache::GetCoinsMaxTotal() { return instance().coinsMaxTotal; }
int32_t LudexCache::SetCoinsMaxTotal(int32_t value, bool save) {
  return store(&CacheData::coinsMaxTotal, value, save);
}

// Returns the record's own map, not a copy, so edits by the caller go into the next save.
// Resetting the tokens with `fresh` does not save by itself.
std::shared_ptr<OrderedMap<bool>> LudexCache::GetGiftTokens(bool fresh) {
  auto tokens = instance().giftTokens;
  if (fresh) {
    for (auto& entry : *tokens) entry.second = true;
  }
  return tokens;
}
// Null is replaced by an empty map, which keeps the rule set up by repair() that the maps in the
// record exist. SetSessions() does the same.
std::shared_ptr<OrderedMap<bool>> LudexCache::SetGiftTokens(std::shared_ptr<OrderedMap<bool>> value,
                                                            bool save) {
  if (!value) value = std::make_shared<OrderedMap<bool>>();
  return store(&CacheData::giftTokens, value, save);
}
std::shared_ptr<SessionMap> LudexCache::GetSessions() { return instance().sessions; }
std::shared_ptr<SessionMap> LudexCache::SetSessions(std::shared_ptr<SessionMap> value, bool save) {
  if (!value) value = std::make_shared<SessionMap>();
  return store(&CacheData::sessions, value, save);
}
std::optional<std::string> LudexCache::GetSetupCountry() { return instance().setupCountry; }
// Passing nullopt clears the stored value; the same holds for the language and the age.
std::optional<std::string> LudexCache::SetSetupCountry(std::optional<std::string> value,
                                                       bool save) {
  return store(&CacheData::setupCountry, std::move(value), save);
}
std::optional<std::string> LudexCache::GetSetupLanguage() { return instance().setupLanguage; }
std::optional<std::string> LudexCache::SetSetupLanguage(std::optional<std::string> value,
                                                        bool save) {
  return store(&CacheData::setupLanguage, std::move(value), save);
}
std::optional<int32_t> LudexCache::GetSetupAge() { return instance().setupAge; }
std::optional<int32_t> LudexCache::SetSetupAge(std::optional<int32_t> value, bool save) {
  return store(&CacheData::setupAge, value, save);
}
int32_t LudexCache::GetNumNotifications() { return instance().numNotifications; }
int32_t LudexCache::SetNumNotifications(int32_t value, bool save) {
  return store(&CacheData::numNotifications, value, save);
}
bool LudexCache::SetActive(bool value, bool save) { return store(&CacheData::active, value, save); }

// Returns the counter after the increment, so a stored 7 yields 8 and leaves 8 in the record. The
// largest int64_t is followed by the smallest.
int64_t LudexCache::NextState() {
  CacheData& data = instance();
  // Wraps instead of overflowing; the service corrects a counter that went astray.
  data.state = static_cast<int64_t>(static_cast<uint64_t>(data.state) + 1);
  // Written with the frame's other changes: a counter lost to a kill is corrected by the
  // service's answer, so it need not cost a write per request.
  counterChanged() = true;
  return data.state;
}

bool& LudexCache::counterChanged() {
  static bool changed = false;
  return changed;
}

// The slot is tested so that an unloaded cache is not read from disk just to be written back.
// Setters called without `save` do not set the mark, so their changes wait for the next save from
// elsewhere.
void LudexCache::SaveIfChanged() {
  if (!counterChanged() || !slot()) return;
  counterChanged() = false;
  SaveCache();
}
// Unlike NextState(), this saves at once.
int64_t LudexCache::SetState(int64_t newState) { return store(&CacheData::state, newState, true); }
int64_t LudexCache::GetState() { return instance().state; }

}  // namespace ludex
