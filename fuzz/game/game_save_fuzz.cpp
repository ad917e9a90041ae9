// Feeds arbitrary bytes to the readers of the game's saved files: the farm file (holder documents
// joined and ended by "//") and the "UserData" record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/util/Log.h"
#include "game/persistence/StoreDataManager.h"
#include "game/persistence/UserManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::setStderr(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("//", start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    if (auto doc = pondaro::StoreDataManager::ParseDocument(piece)) {
      // What was read must write back to a document that reads again.
      const std::string again = pondaro::StoreDataManager::DocumentText(*doc);
      if (!pondaro::StoreDataManager::ParseDocument(again)) __builtin_trap();
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }

  if (auto json = engine::parseJson(text)) {
    pondaro::UserManager::User user;
    engine::fromJson(*json, user);
    const std::string stored = pondaro::UserManager::Serialize(user);
    if (!engine::parseJson(stored)) __builtin_trap();
  }
  return 0;
}
