/*
 * Searches downward from the wanted delta, hashing each candidate, until a digest has enough
 * letters to carry that delta's bits in their case.
 */
#include "apps/ludex-service/StateCorrection.h"

#include <bit>
#include <cctype>
#include <limits>

#include "engine/crypto/Crypto.h"

namespace ludex_service {
namespace {

constexpr int kMaxAttempts = 1 << 16;

int letterCount(const std::string& hex) {
  int letters = 0;
  for (char c : hex) letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
  return letters;
}

// Upper-cases the letters whose bit of delta is 1; the last letter carries bit 0.
std::string spell(std::string hex, int64_t delta, int letters) {
  const auto bits = static_cast<uint64_t>(delta);
  // A SHA-256 digest has 64 hex digits, so the shift stays below 64. With delta -2 and three
  // letters the bits are 110: upper, upper, lower.
  int bit = letters - 1;
  for (char& c : hex) {
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    if ((bits >> bit) & 1u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    --bit;
  }
  return hex;
}

}  // namespace

int StateCorrection::signedWidth(int64_t value) {
  // Inverting a negative value avoids the overflow that negating the minimum would cause. 5 has 61
  // leading zeros and needs 4 bits (0101); -1 inverts to 0 and needs 1.
  const auto magnitude = static_cast<uint64_t>(value < 0 ? ~value : value);
  return 65 - std::countl_zero(magnitude);
}

std::optional<StateCorrection::Result> StateCorrection::make(int64_t wanted,
                                                             std::string_view keyText) {
  int64_t delta = wanted;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::string hex =
        engine::crypto::toHex(engine::crypto::hmacSha256(keyText, std::to_string(delta)));
    const int letters = letterCount(hex);
    if (letters >= signedWidth(delta)) return Result{delta, spell(hex, delta, letters)};
    // Decrementing the minimum would overflow.
    if (delta == std::numeric_limits<int64_t>::min()) break;
    --delta;
  }
  return std::nullopt;
}

}  // namespace ludex_service
