#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/services/NotificationService.h"

namespace pondaro {

// Local reminders while the game is away: an hour later, a day later, and when the tools are
// repaired. Each has a fixed identifier, so a new schedule replaces the old one.
class NotificationManager : public engine::Component {
 public:
  enum class NotificationType { Retention1h = 0, Retention1d = 1, RepairedTool = 2 };

  // The text of one reminder; without a large icon the small one serves as both.
  struct NotificationData {
    std::string Title;
    std::string Body;
    std::string smallIcon;
    std::string largeIcon;
    template <class V>
    void fields(V& v) {
      v("Title", Title);
      v("Body", Body);
      v("smallIcon", smallIcon);
      v("largeIcon", largeIcon);
    }
  };

  static engine::Ref<NotificationManager> main;
  static double time1h;
  static double time1d;
  static double timeRepairedTool;
  static engine::LocalNotification notification;
  static constexpr const char* channelAndroidID = "Android_channel_id";
  static constexpr const char* channelReminderID = "Reminder_channel_id";
  static constexpr int notificationID_Retention1h = 1000;
  static constexpr int notificationID_Retention1d = 2000;
  static constexpr int notificationID_RetentionTool = 3000;
  static constexpr int kHighImportance = 4;

  NotificationData reminder1H;
  NotificationData reminder1D;
  NotificationData repairedTools;

  template <class V>
  void fields(V& v) {
    v("reminder1H", reminder1H);
    v("reminder1D", reminder1D);
    v("repairedTools", repairedTools);
  }

  // `time` (minutes) counts for RepairedTool only. A reminder that would fire now or earlier, or
  // of an unknown type, is not scheduled.
  static void SendNotification(NotificationType type, double time);
  static void CancelAllNotifications();

 protected:
  void awake() override;
  void onApplicationFocus(bool focused) override;
};

}  // namespace pondaro
