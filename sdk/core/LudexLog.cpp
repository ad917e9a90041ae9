/*
 * Filters log messages by one process-wide level and hands those that pass to a callback or, when
 * none is set, to the platform log. Info, Warn and Error read the level first, then build the
 * bracketed text and emit it. Loggers differ in name alone and share level, callback and settings
 * behind one mutex.
 */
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
  std::shared_ptr<const LudexLog::LogCallback> callback;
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

// The callback when one is set; the platform log otherwise.
void emit(LudexLogLevel level, const std::string& text, void (*platform)(std::string_view)) {
  std::shared_ptr<const LudexLog::LogCallback> callback;
  {
    // Copied under the lock but called outside it: the mutex is not recursive, so a callback that
    // logs or sets another callback would otherwise deadlock.
    std::lock_guard lock(state().mutex);
    callback = state().callback;
  }
  if (callback && *callback) {
    (*callback)(level, text);
  } else {
    platform(text);
  }
}

}  // namespace

void LudexLog::SetLogCallback(LogCallback callback) {
  std::lock_guard lock(state().mutex);
  state().callback = callback ? std::make_shared<const LogCallback>(std::move(callback)) : nullptr;
}

LudexLog::LudexLog(std::string loggerName) : loggerName_(std::move(loggerName)) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Once settings are loaded, later loggers leave the level alone; while loading yields null, each
  // further logger tries again.
  if (s.settings) return;
  s.settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID);
  if (s.settings) s.level = s.settings->loggerOutputLevel;
}

void LudexLog::Info(std::string_view message) const {
  // Strictly above Warn: a level of Warn drops Info messages, while Warn() asks for a level above
  // Error and still passes.
  if (currentLevel() > LudexLogLevel::Warn) {
    emit(LudexLogLevel::All, line(loggerName_, message), engine::log::info);
  }
}

void LudexLog::Warn(std::string_view message) const {
  if (currentLevel() > LudexLogLevel::Error) {
    emit(LudexLogLevel::Warn, line(loggerName_, message), engine::log::warning);
  }
}

void LudexLog::Error(std::string_view message) const {
  if (currentLevel() > LudexLogLevel::Off) {
    emit(LudexLogLevel::Error, line(loggerName_, message), engine::log::error);
  }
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
