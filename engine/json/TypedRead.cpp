/*
 * Holds the part of the typed reader that needs no templates. Each reader tests the kind of a
 * value, then its range where it has one, and assigns the output only once both pass, so a refused
 * value leaves the target as it was. Faults are reported at the path current at that moment, which
 * the templates extend before they call in here. Unsigned reading falls back on signed reading,
 * which in turn relies on node::integer.
 */
#include "engine/json/TypedRead.h"

#include <algorithm>
#include <cmath>

#include "engine/json/Json.h"

namespace engine::typed {

void wrongKind(const Json& v, std::string_view expected, JsonFaults& faults) {
  std::string found = v.type_name();
  // Scalars are quoted, cut to 40 bytes to keep the message short; objects, arrays and null are
  // named by kind alone.
  if (v.is_primitive() && !v.is_null()) found += " " + dumpJson(v).substr(0, 40);
  faults.fail("expected " + std::string(expected) + ", found " + found);
}

void wrongCount(size_t expected, size_t found, JsonFaults& faults) {
  faults.fail("expected " + std::to_string(expected) + " elements, found " + std::to_string(found));
}

bool expectObject(const Json& v, JsonFaults& faults) {
  if (v.is_object()) return true;
  wrongKind(v, "an object", faults);
  return false;
}

bool expectArray(const Json& v, JsonFaults& faults) {
  if (v.is_array()) return true;
  wrongKind(v, "an array", faults);
  return false;
}

void reportUnknownKeys(const Json& object, const std::vector<std::string_view>& declared,
                       JsonFaults& faults) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(declared.begin(), declared.end(), it.key()) != declared.end()) continue;
    // Extends the path by the undeclared key, so the fault points at that member and not at its
    // record.
    faults.atKey(it.key(), [&] { faults.fail("unknown field \"" + it.key() + "\""); });
  }
}

bool readBool(const Json& v, bool& out, JsonFaults& faults) {
  if (!v.is_boolean()) {
    wrongKind(v, "true or false", faults);
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool readSigned(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                JsonFaults& faults) {
  std::int64_t i = 0;
  if (!v.is_number()) {
    wrongKind(v, "a whole number", faults);
    return false;
  }
  if (!node::integer(v, i)) {
    // Tells the two reasons for refusal apart: 2.5 is not whole and so the wrong kind, while 1e300
    // is whole but too large and is reported as out of range.
    if (v.is_number_float() && std::isfinite(v.get<double>()) &&
        std::trunc(v.get<double>()) != v.get<double>()) {
      wrongKind(v, "a whole number", faults);
    } else {
      faults.fail(dumpJson(v) + " is out of range");
    }
    return false;
  }
  if (i < lo || i > hi) {
    faults.fail(dumpJson(v) + " is out of range (" + std::to_string(lo) + " to " +
                std::to_string(hi) + ")");
    return false;
  }
  out = i;
  return true;
}

bool readUnsigned(const Json& v, std::uint64_t hi, std::uint64_t& out, JsonFaults& faults) {
  std::uint64_t u = 0;
  bool wide = false;
  if (v.is_number_unsigned()) {
    u = v.get<std::uint64_t>();
    // Below 2^63 a float takes the signed route; 2^64 is excluded because the cast could not hold
    // it.
    wide = true;
  } else if (v.is_number_float() && v.get<double>() >= 0x1p63 && v.get<double>() < 0x1p64) {
    // Whole by its size; beyond what a signed 64-bit number holds.
    u = static_cast<std::uint64_t>(v.get<double>());
    wide = true;
  }
  if (wide) {
    if (u > hi) {
      faults.fail(dumpJson(v) + " is out of range (0 to " + std::to_string(hi) + ")");
      return false;
    }
    out = u;
    return true;
  }
  std::int64_t i = 0;
  // Capped before the cast, since a limit of UINT64_MAX would otherwise turn into -1 and refuse
  // everything. With a limit of 255, -1 fails here and 7.0 gives 7.
  const auto top = static_cast<std::int64_t>(std::min<std::uint64_t>(hi, INT64_MAX));
  if (!readSigned(v, 0, top, i, faults)) return false;
  out = static_cast<std::uint64_t>(i);
  return true;
}

bool readNumber(const Json& v, double limit, double& out, JsonFaults& faults) {
  if (!v.is_number()) {
    wrongKind(v, "a number", faults);
    return false;
  }
  const double d = v.get<double>();
  // NaN compares false with any limit, so it needs the separate finiteness test.
  if (!std::isfinite(d) || std::abs(d) > limit) {
    faults.fail(dumpJson(v) + " is out of range");
    return false;
  }
  out = d;
  return true;
}

bool readText(const Json& v, std::string& out, JsonFaults& faults) {
  if (!v.is_string()) {
    wrongKind(v, "a text", faults);
    return false;
  }
  out = v.get<std::string>();
  return true;
}

bool readRaw(const Json& v, Json& out, JsonFaults&) {
  out = v;
  return true;
}

}  // namespace engine::typed
