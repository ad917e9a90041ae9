#include "ludex/LudexLog.h"

#include <mutex>

#include "engine/util/Log.h"
#include "ludex/LudexSettings.h"

namespace ludex {
namespace {

struct LogState {
  std::mutex mutex;
  LudexLogLevel level = LudexLogLevel::All;
  std::shared_ptr<LudexSettings> settings;
};

LogState& state() {
  static LogState s;
  return s;
}

LudexLogLevel currentLevel() {
  std::lock_guard lock(state().mutex);
  return state().level;
}

std::string line(const std::string& name, std::string_view message) {
  std::string text;
  text.reserve(name.size() + message.size() + 3);
  text += '[';
  text += name;
  text += "] ";
  text += message;
  return text;
}

}  // namespace

LudexLog::LudexLog(std::string loggerName) : loggerName_(std::move(loggerName)) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.settings) return;
  s.settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID);
  if (s.settings) s.level = s.settings->loggerOutputLevel;
}

void LudexLog::Info(std::string_view message) const {
  if (currentLevel() > LudexLogLevel::Warn) engine::log::info(line(loggerName_, message));
}

void LudexLog::Warn(std::string_view message) const {
  if (currentLevel() > LudexLogLevel::Error) engine::log::warning(line(loggerName_, message));
}

void LudexLog::Error(std::string_view message) const {
  if (currentLevel() > LudexLogLevel::Off) engine::log::error(line(loggerName_, message));
}

void LudexLog::SetLogLevel(LudexLogLevel logLevel) {
  std::lock_guard lock(state().mutex);
  state().level = logLevel;
}

LudexLogLevel LudexLog::logLevel() { return currentLevel(); }

std::shared_ptr<LudexSettings> LudexLog::settings() {
  std::lock_guard lock(state().mutex);
  return state().settings;
}

}  // namespace ludex
