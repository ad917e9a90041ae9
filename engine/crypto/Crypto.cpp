/*
 * Wraps OpenSSL's digests, HMAC, Base64 encoder and random generator in functions that take byte
 * views and return byte strings. A failed digest or HMAC call comes back as an empty string, not
 * as an exception. Base64 decoding is done by hand so that it can refuse each text that isn't in
 * the one canonical form.
 */
#include "engine/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <random>

namespace engine::crypto {
namespace {

const unsigned char* bytesOf(std::string_view s) {
  // OpenSSL wants a valid pointer even for empty input.
  static const unsigned char kEmpty = 0;
  return s.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(s.data());
}

std::string digest(const EVP_MD* md, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  if (EVP_Digest(bytesOf(data), data.size(), out.data(), &length, md, nullptr) != 1) return {};
  // The array has room for the largest digest, so only the first length bytes, 16 for MD5, belong
  // to the result.
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

// Value of a Base64 alphabet character, or -1.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Counts two '=' at most; a third stays among the data characters, where base64Value rejects it.
size_t paddingOf(std::string_view text) {
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  return pad;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (out.empty()) return out;
  // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator, so no
  // extra byte is needed.
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(bytes),
                                      static_cast<int>(bytes.size()));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const size_t pad = paddingOf(text);
  const size_t dataChars = text.size() - pad;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < dataChars; ++i) {
    const int value = base64Value(text[i]);
    if (value < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    // "QQ==" collects 12 bits: the upper 8 give 'A' and 4 zero bits remain. "QR==" leaves 0001 and
    // is refused below.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  // Leftover bits must be zero, otherwise two texts would decode to the same bytes.
  if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::string hmacSha256(std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), bytesOf(key), static_cast<int>(key.size()), bytesOf(data), data.size(),
           out.data(), &length) == nullptr) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

std::string md5(std::string_view data) { return digest(EVP_md5(), data); }

std::string md5Hex(std::string_view data) { return toHex(md5(data)); }

std::string sha256(std::string_view data) { return digest(EVP_sha256(), data); }

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Reading as unsigned char keeps bytes from 0x80 up non-negative, so the shifted value can index
  // kDigits.
  for (unsigned char byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

std::string randomBytes(size_t n) {
  std::string out(n, '\0');
  if (n == 0) return out;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) == 1)
    return out;
  // The system source backs std::random_device on this platform.
  std::random_device device;
  for (char& c : out) c = static_cast<char>(device() & 0xFF);
  return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp needs equal lengths, so a size difference returns early; only the contents are
  // compared in constant time.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(bytesOf(a), bytesOf(b), a.size()) == 0;
}

}  // namespace engine::crypto
