#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/TimeSpan.h"

namespace pondaro {

// Named moments of local wall-clock time in the preference store, each kept as the decimal text
// of its tick count, so that time spent outside the game counts like time spent in it.
class TimeManager : public engine::Component {
 public:
  static engine::Ref<TimeManager> main;
  // The last moment written or the last difference computed, in ticks.
  static int64_t newTime;
  // The last answer of CheckDate.
  static bool checkbool;

  template <class V>
  void fields(V&) {}

  // Stores now + hours + minutes under the key.
  static void SetDate(const std::string& key, int hours, int min);
  // True when the key is missing or its moment lies in the past (to the tick).
  static bool CheckDate(const std::string& key);
  // The moment minus now; a missing key reads as moment 0.
  static engine::TimeSpan GetSpan(const std::string& key);
  static engine::TimeSpan MakeSpan(int days, int hrs, int min, int sec);
  // Whole minutes left until "pastTimeStamp" (minutes part only); 0 or less once it is due.
  static int TimeForNextReload();

  // The stored moment in ticks, or nothing when the key is missing or not a tick count.
  static std::optional<int64_t> StoredMoment(const std::string& key);

 protected:
  void awake() override;
};

}  // namespace pondaro
