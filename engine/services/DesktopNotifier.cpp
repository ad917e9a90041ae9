/*
 * Shows one notification through libnotify, which is set up at the first call that finds a session
 * bus address. A build without the library answers false, and StoredNotifications takes false as
 * not shown.
 */
#include "engine/services/DesktopNotifier.h"

#include <cstdlib>
#include <string>

#ifdef PONDARO_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace engine {

bool DesktopNotifier::show(const LocalNotification& notification) {
#ifdef PONDARO_HAVE_LIBNOTIFY
  // Without a session bus there is no notification service, and none is started for us.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return false;
  if (!notify_is_initted() && !notify_init("Pondaro")) return false;
  const std::string& icon =
      notification.largeIcon.empty() ? notification.smallIcon : notification.largeIcon;
  NotifyNotification* shown = notify_notification_new(
      notification.title.c_str(), notification.body.c_str(), icon.empty() ? nullptr : icon.c_str());
  // GLib wants the error pointer null beforehand; a failed show may fill it, and the caller then
  // frees it.
  GError* error = nullptr;
  const bool ok = notify_notification_show(shown, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  g_object_unref(G_OBJECT(shown));
  return ok;
#else
  (void)notification;
  return false;
#endif
}

}  // namespace engine
