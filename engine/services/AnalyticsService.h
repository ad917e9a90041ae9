#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

// Custom events for an analytics service: queued by `CustomEvent`, sent by `Flush`. This one keeps
// them as JSON lines ({"event", "parameters", "time" (UTC), then the context}) appended to
// "analytics.jsonl" in the data folder.
class AnalyticsService {
 public:
  static constexpr const char* kFile = "analytics.jsonl";

  virtual ~AnalyticsService() = default;
  virtual void CustomEvent(const std::string& name, const Json& parameters);
  // Members added to every later event (a session count).
  virtual void SetContext(const std::string& key, Json value);
  virtual void Flush();

  static AnalyticsService& current();
  static void setCurrent(std::shared_ptr<AnalyticsService> service);

 private:
  std::vector<std::string> queued_;
  Json context_ = Json::object();
};

}  // namespace engine
