/*
 * Keeps the notifications an object hears in order of arrival, so tests can count them or find the
 * first or last of a kind. Every handler ends in record(), which appends to the one list that the
 * queries scan.
 */
#include "ContactLog.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace physics_test {

int ContactLog::count(std::string_view event) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [&](const Entry& e) { return e.event == event; }));
}

int ContactLog::count(std::string_view event, std::string_view other) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
    return e.event == event && e.other == other;
  }));
}

std::vector<std::string> ContactLog::sequence() const {
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(e.other.empty() ? e.event : e.event + ":" + e.other);
  return out;
}

// The pointer leads into the entries vector, so a later record() or clear() can invalidate it.
const ContactLog::Entry* ContactLog::first(std::string_view event) const {
  for (const Entry& e : entries) {
    if (e.event == event) return &e;
  }
  return nullptr;
}

const ContactLog::Entry* ContactLog::last(std::string_view event) const {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->event == event) return &*it;
  }
  return nullptr;
}

void ContactLog::record(const std::string& event, const engine::Contact& c) {
  // The name is copied, so it can still be read after the other object is destroyed. Visibility
  // events have no other object and store an empty name.
  entries.push_back({event, c.otherObject != nullptr ? c.otherObject->name() : std::string(),
                     engine::Time::fixedStepCount(), c});
  if (react) react(event, c);
}

ENGINE_REGISTER_COMPONENT(ContactLog, "ContactLog") {}

}  // namespace physics_test
