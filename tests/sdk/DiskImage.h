#pragma once

// The SDK's files as they stand on disk at one moment: what a kill at that moment leaves for the
// next start. Read back with the SDK's own readers, or put back in place of the files.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "sdk/core/CacheData.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/LudexNetworkDatabase.h"
#include "sdk/core/LudexQueueJournal.h"

namespace ludex::testkit {

class DiskImage {
 public:
  static DiskImage of(const std::filesystem::path& folder) {
    DiskImage image;
    for (const char* name : {LudexNetwork::FILENAME_DATABASE, LudexNetwork::FILENAME_JOURNAL,
                             LudexCache::cacheFileName}) {
      std::ifstream in(folder / name, std::ios::binary);
      if (!in) continue;
      std::stringstream text;
      text << in.rdbuf();
      image.files_[name] = text.str();
    }
    return image;
  }

  // The queue as the next start reads it: the snapshot with the journal's committed batches.
  LudexNetworkDatabase queue() const {
    LudexNetworkDatabase db;
    if (auto snapshot = file(LudexNetwork::FILENAME_DATABASE)) {
      db = LudexNetworkDatabase::decode(*snapshot).value_or(LudexNetworkDatabase{});
    }
    if (auto journal = file(LudexNetwork::FILENAME_JOURNAL)) {
      LudexQueueJournal::replay(*journal, db, nullptr);
    }
    return db;
  }
  CacheData cache() const {
    const auto text = file(LudexCache::cacheFileName);
    return text ? LudexCache::decode(*text).value_or(CacheData{}) : CacheData{};
  }
  // The queued record sent under this idempotency key, or null.
  std::shared_ptr<LudexNetworkObject> queued(const std::string& idempotencyKey) const {
    for (const auto& record : queue().queue) {
      if (record->idempotencyKey == idempotencyKey) return record;
    }
    return nullptr;
  }

  // Replaces the SDK's files in the folder by this image (a file it lacks is removed).
  void restore(const std::filesystem::path& folder) const {
    for (const char* name : {LudexNetwork::FILENAME_DATABASE, LudexNetwork::FILENAME_JOURNAL,
                             LudexCache::cacheFileName}) {
      std::error_code ec;
      std::filesystem::remove(folder / name, ec);
      if (auto text = file(name)) std::ofstream(folder / name, std::ios::binary) << *text;
    }
  }

 private:
  std::optional<std::string> file(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

  std::map<std::string, std::string> files_;
};

}  // namespace ludex::testkit
