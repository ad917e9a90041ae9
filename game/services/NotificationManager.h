#pragma once

namespace pondaro {

// Local reminders while the game is away. This minimal version only logs what it is asked to
// schedule or cancel, until the platform notifications are connected.
class NotificationManager {
 public:
  enum class NotificationType { Retention1h, Retention1d, RepairedTool };

  // `time` (minutes) counts for RepairedTool only.
  static void SendNotification(NotificationType type, double time);
  static void CancelAllNotifications();
};

}  // namespace pondaro
