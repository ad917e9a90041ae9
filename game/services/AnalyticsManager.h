#pragma once

#include <map>
#include <string>

namespace pondaro {

// Named custom events for the analytics service. This minimal version logs the event name the
// way the real one does, until the platform service is connected.
class AnalyticsManager {
 public:
  static void SendAnalytic(const std::string& _event,
                           const std::map<std::string, std::string>& parameters = {});
};

}  // namespace pondaro
