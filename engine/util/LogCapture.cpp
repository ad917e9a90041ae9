/*
 * Keeps a process-wide list of live captures and copies each dispatched log line into all of them.
 * Constructing a capture adds it to the list and destroying it removes it, so it holds just the
 * lines dispatched in between. The registry mutex guards the list, and each capture's own mutex
 * guards its lines.
 */
#include "engine/util/LogCapture.h"

#include <algorithm>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
};

// Never destroyed: objects torn down at exit may still log.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

std::string LogLine::formatted() const {
  return "[" + std::string(logLevelName(level)) + "] " + text;
}

LogCapture::LogCapture() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.captures.push_back(this);
}

LogCapture::~LogCapture() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase(r.captures, this);
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [part](const LogLine& line) {
    return line.text.find(part) != std::string::npos;
  });
}

size_t LogCapture::count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                           [level](const LogLine& l) { return l.level == level; }));
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::dispatch(LogLevel level, std::string_view text) {
  Registry& r = registry();
  // Held for the whole loop, so a capture's destructor waits here and no pointer dangles. Locks go
  // registry first, then capture; the reading methods take the capture's mutex alone.
  std::lock_guard lock(r.mutex);
  for (LogCapture* capture : r.captures) {
    std::lock_guard captureLock(capture->mutex_);
    capture->lines_.push_back(LogLine{level, std::string(text)});
  }
}

}  // namespace engine
