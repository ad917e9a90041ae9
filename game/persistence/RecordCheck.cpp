#include "game/persistence/RecordCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Log.h"

namespace pondaro {

void RecordCheck::fail(std::string_view field, const std::string& why) {
  if (!ok_) return;
  ok_ = false;
  engine::log::warning("saved " + what_ + ": " + std::string(field) + " " + why +
                       "; its default is used");
}

RecordCheck& RecordCheck::lengths(const StoreDataClass& record, size_t ints, size_t floats,
                                  size_t texts) {
  if (record.i.size() < ints || record.f.size() < floats || record.s.size() < texts) {
    fail("record", "has " + std::to_string(record.i.size()) + "/" +
                       std::to_string(record.f.size()) + "/" + std::to_string(record.s.size()) +
                       " values where " + std::to_string(ints) + "/" + std::to_string(floats) +
                       "/" + std::to_string(texts) + " are needed");
  }
  return *this;
}

RecordCheck& RecordCheck::range(std::string_view field, int64_t value, int64_t lo, int64_t hi) {
  if (value < lo || value > hi) {
    fail(field,
         std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return *this;
}

RecordCheck& RecordCheck::position(std::string_view field, int32_t hundredths) {
  return range(field, hundredths, -kPositionLimit, kPositionLimit);
}

RecordCheck& RecordCheck::require(std::string_view field, bool holds, const std::string& why) {
  if (!holds) fail(field, why);
  return *this;
}

RecordCheck& RecordCheck::positionTenths(std::string_view field, int32_t tenths) {
  return range(field, tenths, -kPositionLimit / 10, kPositionLimit / 10);
}

RecordCheck& RecordCheck::finite(std::string_view field, float value, float lo, float hi) {
  if (!std::isfinite(value) || value < lo || value > hi) {
    fail(field,
         std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return *this;
}

int32_t RecordCheck::toWhole(float units, int scale) {
  if (std::isnan(units)) return 0;
  // Cut toward zero, as saved positions always were; but a loaded x / scale times scale may land
  // a hair below x, so a value that close to a whole step, or the very float that step loads as
  // (far out a float has no room for hundredths), is that step: no drift.
  const double exact = static_cast<double>(units) * scale;
  const double nearest = std::round(exact);
  const bool loaded = std::abs(nearest) <= kPositionLimit &&
                      static_cast<float>(nearest) / static_cast<float>(scale) == units;
  const double whole = loaded || std::abs(exact - nearest) < 1e-3 ? nearest : std::trunc(exact);
  const double limit = static_cast<double>(kPositionLimit) * scale / 100;
  return static_cast<int32_t>(std::clamp(whole, -limit, limit));
}

}  // namespace pondaro
