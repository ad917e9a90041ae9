#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Preference store: ints, floats and texts by key in one SQLite file; every write is committed
// at once. Reading a key stored as another type gives the fallback.
class Prefs {
 public:
  // Never fails. A file that is not a usable store (not a database, corrupted, foreign schema) is
  // moved aside to "<name>.corrupt-<unix seconds>" and a fresh store is started; when even that
  // is impossible the store lives in memory for this run. Both cases are logged.
  static std::unique_ptr<Prefs> open(const std::filesystem::path& file);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  void setFloat(std::string_view key, float value);
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  const std::filesystem::path& file() const;
  // False when the store could not be kept on disk and lives in memory.
  bool persistent() const;

 private:
  struct Impl;
  explicit Prefs(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The process-wide store; opens "prefs.db" in dataFolder() on first use unless one was set.
Prefs& prefs();
// Replaces the process-wide store (null: open the default again on next use).
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace engine
