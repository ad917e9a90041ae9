#pragma once

#include "engine/services/NotificationService.h"

namespace engine {

// Shows a notification on the desktop through libnotify. False when the session has no
// notification service (or the build has no libnotify).
class DesktopNotifier {
 public:
  static bool show(const LocalNotification& notification);
};

}  // namespace engine
