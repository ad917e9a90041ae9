// Deep links as the platform hands them over.
#include <cstdint>
#include <string>

#include "fuzz/sdk/SdkFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ludex::fuzz::sdk().CheckDeeplink(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
