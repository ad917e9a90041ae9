/*
 * Sends a named event with the stored session count as context, flushes it and logs its name. The
 * senders are static and do not use instance.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/services/BrivantaMX.h"

namespace pondaro {

engine::Ref<AnalyticsManager> AnalyticsManager::instance;

void AnalyticsManager::SendAnalytic(const std::string& _event, const engine::Json& parameters) {
  engine::AnalyticsService& service = engine::AnalyticsService::current();
  // Set before the event is made, so that the count is in the context by then; it is 0 when none
  // is stored.
  service.SetContext("sessionCount", engine::prefs().getInt(BrivantaMX::keySessionCount, 0));
  // Parameters that are not a JSON object, such as a list or null, are replaced by an empty
  // object.
  service.CustomEvent(_event, parameters.is_object() ? parameters : engine::Json::object());
  service.Flush();
  engine::log::info("<b><color=#518aed>" + _event + "</color></b>");
}

void AnalyticsManager::SendAnalytic(const std::string& _event) {
  SendAnalytic(_event, engine::Json::object());
}

ENGINE_REGISTER_COMPONENT(AnalyticsManager, "AnalyticsManager") {}

}  // namespace pondaro
