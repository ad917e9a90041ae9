#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ludex/LudexLogLevel.h"

namespace ludex {

class LudexSettings;

// The SDK's logger: writes "[" + name + "] " + message to the platform log when the SDK's level
// lets the line through. The level is shared by every logger.
class LudexLog {
 public:
  // The first logger created loads the settings and takes their level.
  explicit LudexLog(std::string loggerName);

  const std::string& loggerName() const { return loggerName_; }

  void Info(std::string_view message) const;
  void Warn(std::string_view message) const;
  void Error(std::string_view message) const;

  // Receives every line the level lets through, with its severity (Error, Warn or All for
  // information), instead of the platform log. An empty callback restores the platform log.
  using LogCallback = std::function<void(LudexLogLevel level, std::string_view line)>;
  static void SetLogCallback(LogCallback callback);

  static void SetLogLevel(LudexLogLevel logLevel = LudexLogLevel::All);
  static LudexLogLevel logLevel();
  // The settings loaded by the first logger, or null when they could not be loaded.
  static std::shared_ptr<LudexSettings> settings();

 private:
  std::string loggerName_;
};

}  // namespace ludex
