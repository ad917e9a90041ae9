/*
 * Queues analytics events as finished JSON text in memory and appends them to a file in the data
 * folder on Flush. The context is merged when the event is queued, so a later SetContext does not
 * change lines already waiting.
 */
#include "engine/services/AnalyticsService.h"

#include <fstream>

#include "engine/services/ServiceSlot.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/DateTime.h"
#include "engine/util/Log.h"

namespace engine {
AnalyticsService& AnalyticsService::current() {
  return ServiceSlot<AnalyticsService, AnalyticsService>::get();
}

void AnalyticsService::setCurrent(std::shared_ptr<AnalyticsService> service) {
  ServiceSlot<AnalyticsService, AnalyticsService>::set(std::move(service));
}

void AnalyticsService::SetContext(const std::string& key, Json value) {
  context_[key] = std::move(value);
}

void AnalyticsService::CustomEvent(const std::string& name, const Json& parameters) {
  Json line = Json::object();
  line["event"] = name;
  line["parameters"] = parameters.is_object() ? parameters : Json::object();
  std::string when = DateTime::utcNow().toString();
  when[10] = 'T';
  line["time"] = when + "Z";
  // Context goes in last, so a context key such as "time" would replace the event's own member.
  for (const auto& [key, value] : context_.items()) line[key] = value;
  queued_.push_back(dumpJson(line));
}

void AnalyticsService::Flush() {
  if (queued_.empty()) return;
  // Appending keeps every earlier line as it was; a torn last line is the most a crash costs.
  std::ofstream out(dataFolder() / kFile, std::ios::binary | std::ios::app);
  for (const std::string& line : queued_) out << line << '\n';
  out.flush();
  if (!out) {
    // The queue is left as it was, so the next Flush tries these lines again.
    log::warning(std::string("could not append to ") + kFile);
    return;
  }
  queued_.clear();
}

}  // namespace engine
