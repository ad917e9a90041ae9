#include "game/services/AnalyticsManager.h"

#include "engine/util/Log.h"

namespace pondaro {

void AnalyticsManager::SendAnalytic(const std::string& _event,
                                    const std::map<std::string, std::string>& parameters) {
  std::string line = "<b><color=#518aed>" + _event + "</color></b>";
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  engine::log::info(line);
}

}  // namespace pondaro
