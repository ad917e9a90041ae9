#include "game/services/NotificationManager.h"

#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace pondaro {

namespace {
const char* typeName(NotificationManager::NotificationType type) {
  switch (type) {
    case NotificationManager::NotificationType::Retention1h:
      return "Retention1h";
    case NotificationManager::NotificationType::Retention1d:
      return "Retention1d";
    case NotificationManager::NotificationType::RepairedTool:
      return "RepairedTool";
  }
  return "?";
}
}  // namespace

void NotificationManager::SendNotification(NotificationType type, double time) {
  engine::log::info(std::string("SendNotification ") + typeName(type) + " " +
                    engine::text::doubleToText(time));
}

void NotificationManager::CancelAllNotifications() { engine::log::info("CancelAllNotifications"); }

}  // namespace pondaro
