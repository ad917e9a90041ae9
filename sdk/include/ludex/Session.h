#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ludex {

// Play sessions, as a game starts and stops them. Without a name the call acts on the automatic
// session; a named session needs an expected duration of at least one second.
class Session {
 public:
  Session() = delete;
  // The row id of the queued start, or none (already running, refused, or no SDK).
  static std::optional<int32_t> Start(std::optional<std::string> sessionName = std::nullopt,
                                      int32_t expectedDurationSeconds = 0);
  // The row id of the queued stop, or none.
  static std::optional<int32_t> Stop(std::optional<std::string> sessionName = std::nullopt);
  // The row id of the queued checkpoint of the automatic session, or none.
  static std::optional<int32_t> Checkpoint();
};

}  // namespace ludex
