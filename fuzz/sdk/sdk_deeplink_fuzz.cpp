// Deep links as the platform hands them over. A frame runs after each, as in the game, so that
// what a link set off is handled; the event it queued for the unreachable service is dropped, so
// memory stays bounded over a long run.
#include <cstdint>
#include <string>

#include "fuzz/sdk/SdkFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ludex::fuzz::sdk().deepLinks().CheckDeeplink(
      std::string(reinterpret_cast<const char*>(data), size));
  ludex::fuzz::sdkWorld().frame(1.0f / 60);
  ludex::fuzz::dropQueued();
  return 0;
}
