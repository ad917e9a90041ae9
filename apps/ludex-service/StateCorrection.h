#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludex_service {

// A signed counter correction that a client can check: the lower-case hex HMAC-SHA256 of the
// decimal delta under the request's key text, whose letters' case spells delta in two's
// complement (upper = 1, most significant first; the first bit repeats to fill 64 bits). The
// client then sets its counter to the rejected request's counter minus delta.
class StateCorrection {
 public:
  struct Result {
    int64_t delta;
    std::string hash;
  };

  // A correction for the largest delta not above wanted whose digest has enough letters to
  // spell it (a smaller delta only moves the client's counter further on). nullopt when none is
  // found within a bounded search, which only happens for gaps of many billions.
  static std::optional<Result> make(int64_t wanted, std::string_view keyText);

  // Bits needed to write value in two's complement.
  static int signedWidth(int64_t value);
};

}  // namespace ludex_service
