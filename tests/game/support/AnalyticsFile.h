#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/storage/DataFolder.h"

namespace game_test {

// The lines of "analytics.jsonl" in the data folder, as written.
inline std::vector<std::string> AnalyticsLines() {
  std::vector<std::string> lines;
  std::ifstream in(engine::dataFolder() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The event names of those lines, in order.
inline std::vector<std::string> AnalyticsEvents() {
  std::vector<std::string> names;
  for (const std::string& line : AnalyticsLines()) {
    const auto record = engine::parseJson(line);
    names.push_back(record ? engine::jsonString(*record, "event") : "<unreadable>");
  }
  return names;
}

}  // namespace game_test
