#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/CacheData.h"

namespace ludex {

// The SDK cache: one CacheData held by a lazily created single instance, read from
// "ludexcache.lx" in the data folder on first use and written when a caller asks for a save.
// Saves serialise on the caller's thread and write in the background, atomically, latest wins,
// through the queue's writer, so that the cache and the queue reach the disk in one order.
class LudexCache {
 public:
  static constexpr const char* cacheFileName = "ludexcache.lx";

  static std::string GetDeviceKey();  // empty when none
  static std::string SetDeviceKey(const std::string& value, bool save = false);
  static float GetCoins();
  static float SetCoins(float value, bool save = false);
  static float GetPastCoins();
  static float SetPastCoins(float value, bool save = false);
  static float GetPendingCoins();
  static float SetPendingCoins(float value, bool save = false);
  static int32_t GetRedeemRate();
  static int32_t SetRedeemRate(int32_t value, bool save = false);
  static int32_t GetCoinsMaxStart();
  static int32_t SetCoinsMaxStart(int32_t value, bool save = false);
  static int32_t GetCoinsMaxCheckpoint();
  static int32_t SetCoinsMaxCheckpoint(int32_t value, bool save = false);
  static int32_t GetCoinsMaxTotal();
  static int32_t SetCoinsMaxTotal(int32_t value, bool save = false);
  // With fresh, every token is first marked waiting again.
  static std::shared_ptr<OrderedMap<bool>> GetGiftTokens(bool fresh = false);
  static std::shared_ptr<OrderedMap<bool>> SetGiftTokens(std::shared_ptr<OrderedMap<bool>> value,
                                                         bool save = false);
  static std::shared_ptr<SessionMap> GetSessions();
  static std::shared_ptr<SessionMap> SetSessions(std::shared_ptr<SessionMap> value,
                                                 bool save = false);
  static std::optional<std::string> GetSetupCountry();
  static std::optional<std::string> SetSetupCountry(std::optional<std::string> value,
                                                    bool save = false);
  static std::optional<std::string> GetSetupLanguage();
  static std::optional<std::string> SetSetupLanguage(std::optional<std::string> value,
                                                     bool save = false);
  static std::optional<int32_t> GetSetupAge();
  static std::optional<int32_t> SetSetupAge(std::optional<int32_t> value, bool save = false);
  static int32_t GetNumNotifications();
  static int32_t SetNumNotifications(int32_t value, bool save = false);
  static bool SetActive(bool value, bool save = false);

  // The signing counter plus one, stored and saved.
  static int64_t NextState();
  static int64_t SetState(int64_t newState);
  static int64_t GetState();

  static void SaveCache();
  // At the end of a frame: writes the counter when it changed since the last save.
  static void SaveIfChanged();

  // The record itself, for inspection.
  static CacheData& data();
  // Drops the instance; the next use reads the file again.
  static void Unload();

  // File content: Base64 of the compact JSON.
  static std::string encode(const CacheData& data);
  // Nullopt when the text is not Base64 of a JSON object; `faults` names members of the wrong
  // kind, which keep their initial values.
  static std::optional<CacheData> decode(const std::string& fileText,
                                         std::string* faults = nullptr);

 private:
  static CacheData& instance();
  static CacheData load();
  static bool& counterChanged();
};

}  // namespace ludex
