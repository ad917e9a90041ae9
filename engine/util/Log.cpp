/*
 * Writes each log line to stderr, to an optional file and to the log captures, all under one lock
 * so that lines from different threads do not mix. The file's size is counted as lines are added,
 * and a line that would pass the limit first moves the full file aside. Without an open file,
 * lines still reach the other two.
 */
#include "engine/util/Log.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/util/LogCapture.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::filesystem::path path;
  uint64_t fileSize = 0;
  uint64_t limit = log::kRollOverBytes;
  bool toStderr = true;
};

// Never destroyed: objects torn down at exit may still log.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

// "2026-01-01T12:00:00.123Z"
std::string utcStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  // Fills the caller's buffer instead of a shared one, so it needs no lock.
  gmtime_r(&seconds, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(millis));
  return text;
}

std::string formatLine(LogLevel level, std::string_view text) {
  std::string line;
  // The longest level name, "warning", adds 7 characters, and the brackets, space and line end 4
  // more: 11 in all.
  line.reserve(text.size() + 12);
  line += '[';
  line += logLevelName(level);
  line += "] ";
  line += text;
  line += '\n';
  return line;
}

// The full file becomes "<name>.1" (replacing the one before) and a fresh one is started, so
// that one long session keeps at most twice the limit on disk. Called with the lock held.
void rollOver(LogState& s) {
  std::fclose(s.file);
  s.file = nullptr;
  std::filesystem::path old = s.path;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(s.path, old, ec);
  // If the rename failed, the full file is still in place and "w" empties it, so the limit holds
  // either way.
  s.file = std::fopen(s.path.c_str(), ec ? "w" : "a");
  s.fileSize = 0;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "error";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Info:
      return "info";
  }
  return "info";
}

namespace log {

void write(LogLevel level, std::string_view text) {
  const std::string line = formatLine(level, text);
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (s.file) {
    const std::string stamped = utcStamp() + ' ' + line;
    // At a limit of 1000, a file of 950 rolls over before a line of 60. An empty file never does,
    // so a single line above the limit is still written.
    if (s.fileSize > 0 && s.fileSize + stamped.size() > s.limit) rollOver(s);
    // Checked again because rollOver() may fail to open the new file.
    if (s.file) {
      std::fwrite(stamped.data(), 1, stamped.size(), s.file);
      // Flushed line by line, so the last lines before a crash are not lost in the buffer.
      std::fflush(s.file);
      s.fileSize += stamped.size();
    }
  }
  // Under the same lock so that every capture sees lines in the same order.
  LogCapture::dispatch(level, text);
}

void error(std::string_view text) { write(LogLevel::Error, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void info(std::string_view text) { write(LogLevel::Info, text); }

void openFile(const std::filesystem::path& file) {
  std::FILE* opened = std::fopen(file.c_str(), "a");
  {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // On failure the file in use stays open and keeps receiving lines.
    if (opened) {
      if (s.file) std::fclose(s.file);
      s.file = opened;
      s.path = file;
      std::fseek(opened, 0, SEEK_END);
      const long size = std::ftell(opened);
      // Content from earlier sessions counts towards the limit too.
      s.fileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
      return;
    }
  }
  // Logged after the inner block has released the lock, because write() takes the same mutex and
  // would otherwise block on it.
  error("could not open the log file \"" + file.string() + "\"");
}

void closeFile() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void setRollOverBytes(uint64_t limit) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Takes effect at the next write; the current file is not touched here.
  s.limit = limit;
}

void setStderr(bool enabled) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

}  // namespace log
}  // namespace engine
