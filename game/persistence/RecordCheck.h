#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/persistence/StoreDataClass.h"

namespace pondaro {

// Checks a loaded record against the domain of its fields before anything of it is used. The
// first fault is logged once (the record, the field, the value) and the check stays failed, so
// that the caller keeps the record's default instead of a part-applied or out-of-domain state.
class RecordCheck {
 public:
  // Saved positions are whole hundredths of a unit; a farm spans far less than this either way.
  static constexpr int32_t kPositionLimit = 10'000'000;
  // Counts of one thing a player can hold.
  static constexpr int32_t kCountLimit = 1'000'000'000;

  explicit RecordCheck(std::string what) : what_(std::move(what)) {}

  // The record has at least these many entries in each list. Test it on its own, before any
  // value of the record is read for the other checks.
  RecordCheck& lengths(const StoreDataClass& record, size_t ints, size_t floats = 0,
                       size_t texts = 0);
  // lo <= value <= hi.
  RecordCheck& range(std::string_view field, int64_t value, int64_t lo, int64_t hi);
  RecordCheck& position(std::string_view field, int32_t hundredths);
  // A position saved in whole tenths (eggs).
  RecordCheck& positionTenths(std::string_view field, int32_t tenths);
  RecordCheck& count(std::string_view field, int64_t value) {
    return range(field, value, 0, kCountLimit);
  }
  // A flag saved as 0 or 1.
  RecordCheck& flag(std::string_view field, int64_t value) { return range(field, value, 0, 1); }
  // A condition of the field that holds, or `why` it does not.
  RecordCheck& require(std::string_view field, bool holds, const std::string& why);
  // A finite float within [lo, hi].
  RecordCheck& finite(std::string_view field, float value, float lo, float hi);

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }

  // A position in whole hundredths (tenths) for saving, cut toward zero; saturates at the position
  // limit (and is 0 for NaN) instead of overflowing the conversion.
  static int32_t toHundredths(float units) { return toWhole(units, 100); }
  static int32_t toTenths(float units) { return toWhole(units, 10); }
  // A checked saved position back in units.
  static float fromHundredths(int32_t hundredths) { return static_cast<float>(hundredths) / 100; }
  static float fromTenths(int32_t tenths) { return static_cast<float>(tenths) / 10; }

 private:
  void fail(std::string_view field, const std::string& why);
  // units * scale cut toward zero, within the position limit.
  static int32_t toWhole(float units, int scale);

  std::string what_;
  bool ok_ = true;
};

}  // namespace pondaro
