#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Digests, MACs and encodings over raw byte strings (std::string holds bytes, not text).
namespace engine::crypto {

// Standard alphabet, padded with '=', no line breaks.
std::string base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, length a multiple of 4, padding only at the end and
// unused bits zero. Anything else gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

// Raw 32-byte HMAC-SHA256 of data under key.
std::string hmacSha256(std::string_view key, std::string_view data);
// Raw 16-byte MD5 digest.
std::string md5(std::string_view data);
// Lower-case hexadecimal MD5 digest (32 characters).
std::string md5Hex(std::string_view data);
// Raw 32-byte SHA-256 digest.
std::string sha256(std::string_view data);
// Lower-case hexadecimal, two characters per byte, no separators.
std::string toHex(std::string_view bytes);
// n bytes from the cryptographic generator.
std::string randomBytes(size_t n);
// Compares in time independent of where the inputs differ (for secrets and MACs).
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine::crypto
