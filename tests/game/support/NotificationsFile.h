/*
 * Reads the reminders back from the notifications file, so that tests compare what was really
 * written as simple tuples.
 */
#pragma once

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Json.h"
#include "engine/storage/FileStore.h"
#include "engine/time/DateTime.h"

namespace game_test {

// A reminder in "notifications.json": id, channel and whole minutes from now until it fires.
using Reminder = std::tuple<int, std::string, int>;

inline engine::Json NotificationsFile() {
  // A file that is missing, unreadable or not an object counts as an empty object, which gives an
  // empty list below.
  const auto doc = engine::parseJson(engine::files().readText("notifications.json").value_or(""));
  return doc && doc->is_object() ? *doc : engine::Json::object();
}

inline std::vector<Reminder> ScheduledReminders() {
  std::vector<Reminder> out;
  for (const engine::Json& n : NotificationsFile().value("notifications", engine::Json::array())) {
    const auto fire = engine::DateTime::tryParse(engine::jsonString(n, "fireTime"));
    // A fire time that can't be parsed gives -1; 29.6 minutes round to 30.
    const int minutes =
        fire ? static_cast<int>(std::lround((*fire - engine::DateTime::now()).totalMinutes())) : -1;
    out.emplace_back(engine::jsonInt(n, "id"), engine::jsonString(n, "channel"), minutes);
  }
  return out;
}

}  // namespace game_test
