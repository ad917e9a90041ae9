#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/services/NotificationService.h"

namespace engine {

// Local notifications for a desktop: kept in "notifications.json" in the data folder (id, channel,
// title, body, icons, fire time), delivered when their time has come at the next use of the
// service (the game's start or return), through the desktop's notification service when the
// session has one (`show` returns false otherwise) and always logged.
class StoredNotifications : public NotificationService {
 public:
  static constexpr const char* kFile = "notifications.json";
  using Presenter = std::function<bool(const LocalNotification&)>;

  StoredNotifications();
  explicit StoredNotifications(Presenter show);

  void RegisterChannel(const NotificationChannel& channel) override;
  void RequestPermission() override {}
  void Schedule(const LocalNotification& notification) override;
  NotificationStatus CheckStatus(int id) override;
  void Cancel(int id) override;
  void DeliverDue() override;

  static Json toJson(const LocalNotification& n);
  static std::optional<LocalNotification> fromJson(const Json& j);

 private:
  struct State {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<int> delivered;
  };
  State read();
  void write(const State& state);
  // Delivers what came due and keeps the rest; the state after that.
  State catchUp();

  Presenter show_;
};

}  // namespace engine
