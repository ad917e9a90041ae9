// The queue file "network.lx": decoding never fails badly, and what it reads writes back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/crypto/Crypto.h"
#include "sdk/core/LudexNetworkDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // An input that looks like JSON is taken as the content inside the Base64 layer.
  const bool asJson = size > 0 && data[0] == '{';
  const std::string file = asJson ? engine::crypto::base64Encode(input) : input;
  auto db = ludex::LudexNetworkDatabase::decode(file);
  if (!db) return 0;
  for (const auto& record : db->queue) {
    if (db->dictionary.at(record->rowId) == nullptr) std::abort();
  }
  const std::string again = db->encode();
  auto reread = ludex::LudexNetworkDatabase::decode(again);
  if (!reread || reread->encode() != again) std::abort();
  return 0;
}
