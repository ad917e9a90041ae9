#pragma once

#include <string>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// Named custom events for the analytics service, sent and flushed at once. Parameter values may
// be of any kind (texts, numbers, booleans, lists).
class AnalyticsManager : public engine::Component {
 public:
  static engine::Ref<AnalyticsManager> instance;

  template <class V>
  void fields(V&) {}

  static void SendAnalytic(const std::string& _event, const engine::Json& parameters);
  static void SendAnalytic(const std::string& _event);

 protected:
  void awake() override { instance = this; }
};

}  // namespace pondaro
