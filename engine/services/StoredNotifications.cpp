/*
 * Keeps notifications, channels and delivered ids in one JSON file and holds no copy of them
 * between calls. The operations here begin with catchUp, which reads the file and delivers
 * whatever has come due; they then query or change the returned state, and those that change it
 * write the whole state back. A notification therefore moves from scheduled to delivered at the
 * next call after its time, not at the moment itself.
 */
#include "engine/services/StoredNotifications.h"

#include <algorithm>

#include "engine/services/DesktopNotifier.h"
#include "engine/services/ServiceSlot.h"
#include "engine/storage/FileStore.h"
#include "engine/time/DateTime.h"
#include "engine/util/Log.h"

namespace engine {
NotificationService& NotificationService::current() {
  return ServiceSlot<NotificationService, StoredNotifications>::get();
}

void NotificationService::setCurrent(std::shared_ptr<NotificationService> service) {
  ServiceSlot<NotificationService, StoredNotifications>::set(std::move(service));
}

StoredNotifications::StoredNotifications() : show_(&DesktopNotifier::show) {}
StoredNotifications::StoredNotifications(Presenter show) : show_(std::move(show)) {}

Json StoredNotifications::toJson(const LocalNotification& n) {
  Json j = Json::object();
  j["id"] = n.id;
  j["channel"] = n.channel;
  j["title"] = n.title;
  j["body"] = n.body;
  j["smallIcon"] = n.smallIcon;
  j["largeIcon"] = n.largeIcon;
  j["showTimestamp"] = n.showTimestamp;
  j["fireTime"] = DateTime(n.fireTicks).toString();
  return j;
}

std::optional<LocalNotification> StoredNotifications::fromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  const std::optional<DateTime> fire = DateTime::tryParse(jsonString(j, "fireTime"));
  // An entry without a readable fire time is skipped by read(), so it disappears from the file at
  // the next write.
  if (!fire) return std::nullopt;
  LocalNotification n;
  n.id = jsonInt(j, "id");
  n.channel = jsonString(j, "channel");
  n.title = jsonString(j, "title");
  n.body = jsonString(j, "body");
  n.smallIcon = jsonString(j, "smallIcon");
  n.largeIcon = jsonString(j, "largeIcon");
  n.showTimestamp = jsonBool(j, "showTimestamp", true);
  n.fireTicks = fire->ticks();
  return n;
}

StoredNotifications::State StoredNotifications::read() {
  State state;
  const std::optional<std::string> text = files().readText(kFile);
  if (!text) return state;
  const std::optional<Json> doc = parseJson(*text);
  if (!doc || !doc->is_object()) {
    log::warning(std::string(kFile) + " cannot be read; it is kept aside and reminders start over");
    // Moving the file away keeps the next write from replacing it.
    files().moveAside(kFile);
    return state;
  }
  for (const Json& c : doc->value("channels", Json::array())) {
    if (c.is_object()) {
      state.channels.push_back({jsonString(c, "id"), jsonString(c, "name"),
                                jsonInt(c, "importance"), jsonString(c, "description")});
    }
  }
  for (const Json& n : doc->value("notifications", Json::array())) {
    if (auto parsed = fromJson(n)) state.scheduled.push_back(*parsed);
  }
  for (const Json& id : doc->value("delivered", Json::array())) {
    if (id.is_number_integer()) state.delivered.push_back(id.get<int>());
  }
  return state;
}

void StoredNotifications::write(const State& state) {
  Json doc = Json::object();
  Json& channels = doc["channels"] = Json::array();
  for (const NotificationChannel& c : state.channels) {
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"importance", c.importance},
                        {"description", c.description}});
  }
  Json& scheduled = doc["notifications"] = Json::array();
  for (const LocalNotification& n : state.scheduled) scheduled.push_back(toJson(n));
  doc["delivered"] = state.delivered;
  if (!files().writeText(kFile, dumpJson(doc, {.indent = 2}))) {
    log::warning(std::string("could not write ") + kFile);
  }
}

StoredNotifications::State StoredNotifications::catchUp() {
  State state = read();
  const int64_t now = DateTime::now().ticks();
  // Entries still in the future stay in front, in their order. With now at 100, fire ticks 90, 130
  // and 100 give 130 in front, then 90 and 100, which are delivered.
  auto due = std::stable_partition(state.scheduled.begin(), state.scheduled.end(),
                                   [&](const LocalNotification& n) { return n.fireTicks > now; });
  // Nothing came due, so the file is not rewritten.
  if (due == state.scheduled.end()) return state;
  for (auto it = due; it != state.scheduled.end(); ++it) {
    // An empty presenter or a failed show still counts as delivered; the result only changes the
    // log line.
    const bool shown = show_ && show_(*it);
    log::info("Notification delivered: " + it->title + " id: " + std::to_string(it->id) +
              (shown ? " (desktop)" : " (no notification service; logged only)"));
    // Removing the id first keeps it in the delivered list once.
    std::erase(state.delivered, it->id);
    state.delivered.push_back(it->id);
  }
  state.scheduled.erase(due, state.scheduled.end());
  write(state);
  return state;
}

void StoredNotifications::RegisterChannel(const NotificationChannel& channel) {
  State state = catchUp();
  // Registering a known id again replaces the channel and puts it last.
  std::erase_if(state.channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
  state.channels.push_back(channel);
  write(state);
}

void StoredNotifications::Schedule(const LocalNotification& notification) {
  // Runs before the replacement, so an older notification with this id that is already due is
  // still delivered.
  State state = catchUp();
  std::erase_if(state.scheduled,
                [&](const LocalNotification& n) { return n.id == notification.id; });
  // Keeps an id out of both lists at once; a repeated reminder reads as Scheduled until it is
  // delivered.
  std::erase(state.delivered, notification.id);
  // A fire time already past is accepted and delivered by the next call.
  state.scheduled.push_back(notification);
  write(state);
}

NotificationStatus StoredNotifications::CheckStatus(int id) {
  const State state = catchUp();
  if (std::any_of(state.scheduled.begin(), state.scheduled.end(),
                  [&](const LocalNotification& n) { return n.id == id; })) {
    return NotificationStatus::Scheduled;
  }
  if (std::find(state.delivered.begin(), state.delivered.end(), id) != state.delivered.end()) {
    return NotificationStatus::Delivered;
  }
  return NotificationStatus::Unknown;
}

void StoredNotifications::Cancel(int id) {
  // A due notification is delivered here before it is cancelled; its delivered mark then goes too,
  // and CheckStatus gives Unknown.
  State state = catchUp();
  const size_t before = state.scheduled.size() + state.delivered.size();
  std::erase_if(state.scheduled, [&](const LocalNotification& n) { return n.id == id; });
  std::erase(state.delivered, id);
  // The sizes differ only when something was removed, so an unknown id costs no write here.
  if (state.scheduled.size() + state.delivered.size() != before) write(state);
}

void StoredNotifications::DeliverDue() { catchUp(); }

}  // namespace engine
