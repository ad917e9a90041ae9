/*
 * Checks game and SDK events against a fixed set of rules, then queues them for sending.
 * LogEvent() validates first, adds its own marker entries afterwards and hands the payload to the
 * network queue with the key it was made with. EventsListener() reads the service's answer and
 * passes errors it names to the owner.
 */
#include "ludex/LudexEventLog.h"

#include "engine/util/Text.h"
#include "ludex/Ludex.h"
#include "sdk/core/EventContents.h"
#include "sdk/core/EventPayload.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/LudexWire.h"

namespace ludex {
namespace {
LudexLog& logger() { return Ludex::logger(); }
}  // namespace

// The keys that event data may use, with the one type accepted for each. A new key has to be added
// here, or ValidateEventData() refuses the whole event.
const OrderedMap<EventValueType>& LudexEventLog::VALID_EVENT_KEY_TYPES() {
  static const OrderedMap<EventValueType> table = [] {
    OrderedMap<EventValueType> t;
    for (const char* key : {"count", "score", "coins", "number"}) t.set(key, EventValueType::Int32);
    t.set("seconds", EventValueType::Int64);
    for (const char* key : {"name", "type", "mode", "token", "state", "date"}) {
      t.set(key, EventValueType::String);
    }
    for (const char* key : {"completed", "matches", "valid"}) t.set(key, EventValueType::Boolean);
    return t;
  }();
  return table;
}

// The prefix "lx-" is reserved: the name "lx-system" passes for internal events and fails for
// others.
bool LudexEventLog::ValidateEventName(const std::string& name, bool isInternal) {
  if (name.empty()) return false;
  return isInternal || !engine::text::startsWith(name, "lx-");
}

// Missing or empty data is valid. The check stops at the first fault, so one error is logged per
// event.
bool LudexEventLog::ValidateEventData(const std::optional<EventData>& data) {
  if (!data || data->empty()) return true;
  // These two markers are added by LogEvent() after validation, so callers cannot set them
  // themselves.
  if (data->contains("lx-development") || data->contains("lx-internal")) {
    logger().Error("Invalid event data, reserved key");
    return false;
  }
  for (const auto& [key, value] : *data) {
    if (value.isNull()) {
      logger().Error("Invalid event data, null value");
      return false;
    }
    const EventValueType* type = VALID_EVENT_KEY_TYPES().find(key);
    if (type == nullptr) {
      logger().Error("Invalid event data, unknown key " + key);
      return false;
    }
    if (!value.is(*type)) {
      logger().Error("Event data type for key " + key + " should be " +
                     std::string(EventValue::typeName(*type)));
      return false;
    }
  }
  return true;
}

// An invalid event is dropped with a warning, and the caller gets no result to test.
void LudexEventLog::LogEvent(const std::string& name, std::optional<EventData> data,
                             bool isInternal) {
  if (!ValidateEventName(name, isInternal) || !ValidateEventData(data)) {
    logger().Warn("Invalid event name or data");
    return;
  }
  if (Ludex::inEditor || isInternal) {
    // The data object is created just when a marker must go into it; otherwise an event without
    // data is sent without data.
    if (!data) data = EventData{};
    if (Ludex::inEditor) data->set("lx-development", true);
    if (isInternal) data->set("lx-internal", true);
  }
  const LudexDeviceRegistration& device = owner_.device();
  EventPayload payload;
  payload.device_key = device.deviceKeyOrNull();
  payload.event_name = name;
  payload.data = data;
  const EventValue* type = data ? data->find("type") : nullptr;
  logger().Info("Log " + name + " event" + (type ? type->text() : std::string()));
  // An event is queued even before a key exists. The flag tells the queue that the key is missing,
  // and the registration supplies it to waiting requests once it arrives.
  LudexNetwork::QueueRequest(wire::compact(payload), Ludex::TAG_EVENT, device.dataWithKey(),
                             device.deviceKey.empty(), 0);
}

// Gives a verdict just when the service names an error, and that verdict comes from
// HandleServerError(). Transport errors, unreadable answers and success return nullopt.
std::optional<bool> LudexEventLog::EventsListener(const RequestEvent& requestEvent,
                                                  const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) return std::nullopt;
  const auto contents = wire::readContents<EventContents>(requestEvent);
  if (!contents) {
    logger().Error("Events error: invalid message contents");
    return std::nullopt;
  }
  if (contents->error) {
    logger().Error("Events error: " + contents->message.value_or(""));
    return owner_.HandleServerError(*contents, data);
  }
  logger().Info("Saved " + contents->event_name.value_or("") + " event");
  return std::nullopt;
}

}  // namespace ludex
