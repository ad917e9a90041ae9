#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Log.h"

namespace engine {

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;

  // The line as written to stderr: "[error] text".
  std::string formatted() const;
  bool operator==(const LogLine&) const = default;
};

// Records every log line written while it is alive (for tests). Captures may be nested; each
// live capture receives every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // True when the text of some line contains the given part.
  bool contains(std::string_view part) const;
  size_t count(LogLevel level) const;
  void clear();

  // Hands one line to every live capture; called by the log.
  static void dispatch(LogLevel level, std::string_view text);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
