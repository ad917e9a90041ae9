/*
 * Schedules and cancels the local reminders through the engine's notification service. The first
 * manager to awake becomes `main`, registers both channels and asks for permission.
 * SendNotification lets choose turn a type into a delay, identifier, channel and text, then fills
 * the shared `notification` and hands it to the service. The static calls work without a manager
 * too, but the reminder then has no text or icons.
 */
#include "game/services/NotificationManager.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/util/Log.h"

namespace pondaro {

engine::Ref<NotificationManager> NotificationManager::main;
// Delays are in minutes; SendNotification converts them to seconds.
double NotificationManager::time1h = 60;
double NotificationManager::time1d = 1440;
// Stands in when RepairedTool is sent with time 0. While it is 0 itself, such a call schedules
// nothing.
double NotificationManager::timeRepairedTool = 0;
engine::LocalNotification NotificationManager::notification;

namespace {
// `content` points into the living manager and is null without one, so a Choice is meant for
// immediate use and not for keeping.
struct Choice {
  double minutes = 0;
  int id = 0;
  const char* channel = "";
  const NotificationManager::NotificationData* content = nullptr;
};

// The two retention types ignore `time`. For RepairedTool, 90 means 90 minutes and 0 means
// timeRepairedTool. A value outside the enum, such as a cast integer, falls past the switch and
// gives nullopt.
std::optional<Choice> choose(NotificationManager::NotificationType type, double time) {
  const NotificationManager* manager = NotificationManager::main.get();
  using T = NotificationManager::NotificationType;
  switch (type) {
    case T::Retention1h:
      return Choice{NotificationManager::time1h, NotificationManager::notificationID_Retention1h,
                    NotificationManager::channelAndroidID,
                    manager ? &manager->reminder1H : nullptr};
    case T::Retention1d:
      return Choice{NotificationManager::time1d, NotificationManager::notificationID_Retention1d,
                    NotificationManager::channelAndroidID,
                    manager ? &manager->reminder1D : nullptr};
    case T::RepairedTool:
      return Choice{time == 0 ? NotificationManager::timeRepairedTool : time,
                    NotificationManager::notificationID_RetentionTool,
                    NotificationManager::channelReminderID,
                    manager ? &manager->repairedTools : nullptr};
  }
  return std::nullopt;
}
}  // namespace

void NotificationManager::awake() {
  // A second manager leaves `main` alone and neither registers channels nor asks for permission
  // again.
  if (main && main.get() != this) return;
  main = this;
  engine::NotificationService& service = engine::NotificationService::current();
  service.RegisterChannel(
      {channelAndroidID, "Default_Channel", kHighImportance, "Generic_Notification"});
  service.RegisterChannel(
      {channelReminderID, "Reminder_Channel", kHighImportance, "Generic_Notification"});
  engine::log::info("Notification initialized");
  service.RequestPermission();
}

// What came due while the game was away is delivered before the game cancels the rest.
void NotificationManager::onApplicationFocus(bool focused) {
  if (focused) engine::NotificationService::current().DeliverDue();
}

void NotificationManager::SendNotification(NotificationType type, double time) {
  const std::optional<Choice> choice = choose(type, time);
  if (!choice) {
    engine::log::warning("Notification not scheduled: unknown type " +
                         std::to_string(static_cast<int>(type)));
    return;
  }
  const NotificationData empty;
  const NotificationData& content = choice->content != nullptr ? *choice->content : empty;
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // delays.
  if (!(choice->minutes > 0)) {
    engine::log::info("Notification not scheduled: " + content.Title +
                      " id: " + std::to_string(choice->id) + " is due already");
    return;
  }
  // The object is static and reused, so it is cleared first; otherwise fields of the previous
  // reminder could remain.
  notification = {};
  notification.id = choice->id;
  notification.channel = choice->channel;
  notification.title = content.Title;
  notification.body = content.Body;
  notification.smallIcon = content.smallIcon;
  notification.largeIcon = content.largeIcon.empty() ? content.smallIcon : content.largeIcon;
  notification.showTimestamp = true;
  // Rounds to whole seconds before converting to ticks: 1.51 minutes is 90.6 seconds and becomes
  // 91. The 64-bit cast comes before the multiplication, which keeps the tick count from
  // overflowing an int.
  const auto delay =
      static_cast<int64_t>(std::llround(choice->minutes * 60.0)) * engine::TimeSpan::TicksPerSecond;
  notification.fireTicks = engine::DateTime::now().ticks() + delay;

  engine::NotificationService& service = engine::NotificationService::current();
  service.Schedule(notification);
  const std::string what = notification.title + " id: " + std::to_string(notification.id);
  switch (service.CheckStatus(notification.id)) {
    case engine::NotificationStatus::Scheduled:
      // A pending entry is cancelled and scheduled again under the same identifier, so one
      // reminder of this type remains.
      service.Cancel(notification.id);
      service.Schedule(notification);
      engine::log::info("Notification Schedule: " + what);
      break;
    case engine::NotificationStatus::Delivered:
      engine::log::info("Notification Delivered: " + what);
      break;
    case engine::NotificationStatus::Unknown:
      engine::log::info("Notification Error: " + what);
      break;
  }
}

// Cancels by identifier, so a new reminder type needs its own line here as well as a case in
// choose.
void NotificationManager::CancelAllNotifications() {
  engine::NotificationService& service = engine::NotificationService::current();
  service.Cancel(notificationID_Retention1h);
  service.Cancel(notificationID_Retention1d);
  service.Cancel(notificationID_RetentionTool);
}

ENGINE_REGISTER_COMPONENT(NotificationManager, "NotificationManager") {}

}  // namespace pondaro
