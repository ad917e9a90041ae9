// The cache file "ludexcache.lx": decoding never fails badly, and what it reads writes back the
// same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/crypto/Crypto.h"
#include "sdk/core/LudexCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // An input that looks like JSON is taken as the content inside the Base64 layer.
  const bool asJson = size > 0 && data[0] == '{';
  const std::string file = asJson ? engine::crypto::base64Encode(input) : input;
  auto cache = ludex::LudexCache::decode(file);
  if (!cache) return 0;
  if (!cache->sessions || !cache->giftTokens) std::abort();
  const std::string again = ludex::LudexCache::encode(*cache);
  auto reread = ludex::LudexCache::decode(again);
  if (!reread || ludex::LudexCache::encode(*reread) != again) std::abort();
  return 0;
}
