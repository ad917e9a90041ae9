#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ludex/EventData.h"
#include "ludex/EventValue.h"
#include "ludex/LudexNetworkData.h"
#include "ludex/OrderedMap.h"

namespace ludex {

class Ludex;
struct RequestEvent;

// Custom and internal events: validated, then queued for the service.
class LudexEventLog {
 public:
  explicit LudexEventLog(Ludex& owner) : owner_(owner) {}

  // Event-data keys a game may add; nothing fills it.
  OrderedMap<EventValueType> customEventKeys;

  // The keys a custom event's data may carry and the kind of each value.
  static const OrderedMap<EventValueType>& VALID_EVENT_KEY_TYPES();
  static bool ValidateEventName(const std::string& name, bool isInternal = false);
  static bool ValidateEventData(const std::optional<EventData>& data);

  void LogEvent(const std::string& name, std::optional<EventData> data, bool isInternal);
  std::optional<bool> EventsListener(const RequestEvent& requestEvent,
                                     const std::shared_ptr<LudexNetworkData>& data);

 private:
  Ludex& owner_;
};

}  // namespace ludex
