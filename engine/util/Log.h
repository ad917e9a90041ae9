#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

enum class LogLevel { Error, Warning, Info };

// The text between brackets that starts every line of this level: "error", "warning", "info".
std::string_view logLevelName(LogLevel level);

// Process-wide log. Lines go to stderr (unless switched off), to the log file when one is open,
// and to every live LogCapture. Safe to call from any thread; each line is flushed at once.
namespace log {

void error(std::string_view text);
void warning(std::string_view text);
void info(std::string_view text);
void write(LogLevel level, std::string_view text);

// Appends to the file from now on; lines in the file carry an ISO UTC time stamp. A file that
// would grow past the roll-over size is renamed to "<file>.1" (one old file is kept) and started
// afresh.
void openFile(const std::filesystem::path& file);
constexpr uint64_t kRollOverBytes = 1024 * 1024;
void setRollOverBytes(uint64_t limit);  // tests
void closeFile();

void setStderr(bool enabled);

}  // namespace log
}  // namespace engine
