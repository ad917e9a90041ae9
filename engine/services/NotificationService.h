#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  int importance = 0;  // 4: high
  std::string description;
};

struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string body;
  std::string smallIcon;
  std::string largeIcon;
  bool showTimestamp = true;
  int64_t fireTicks = 0;  // local time
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

// The device's local notifications: channels, one notification per identifier (scheduling again
// replaces it), its status, cancelling. A notification whose time has come is delivered by the
// service itself, also while the game is away.
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void RequestPermission() = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual NotificationStatus CheckStatus(int id) = 0;
  virtual void Cancel(int id) = 0;
  // Delivers every notification whose time has come.
  virtual void DeliverDue() = 0;

  // The process-wide service (notifications kept in the data folder unless another was set).
  static NotificationService& current();
  static void setCurrent(std::shared_ptr<NotificationService> service);
};

}  // namespace engine
