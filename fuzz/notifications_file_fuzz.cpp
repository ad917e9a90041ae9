// Feeds arbitrary bytes to the reminders' store as its "notifications.json" and uses it: nothing
// may crash, hang or leak; an unreadable file is only kept aside.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/services/StoredNotifications.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Log.h"

namespace {

engine::StoredNotifications& store() {
  static engine::StoredNotifications* notifications = [] {
    engine::log::setStderr(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "pondaro-notifications-fuzz";
    std::filesystem::create_directories(folder);
    engine::setFiles(std::make_unique<engine::FileStore>(folder));
    return new engine::StoredNotifications([](const engine::LocalNotification&) { return false; });
  }();
  return *notifications;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::StoredNotifications& notifications = store();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::files().writeText(engine::StoredNotifications::kFile, text);
  notifications.CheckStatus(1000);
  notifications.DeliverDue();
  notifications.Schedule({.id = 2000, .channel = "c", .title = "t", .fireTicks = 1});
  notifications.Cancel(2000);
  // Kept-aside copies would pile up over a long run.
  for (const auto& entry : std::filesystem::directory_iterator(engine::files().root())) {
    if (entry.path().filename() != engine::StoredNotifications::kFile) {
      std::filesystem::remove(entry.path());
    }
  }
  return 0;
}
