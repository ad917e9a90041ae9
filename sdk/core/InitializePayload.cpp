/*
 * Fills the device and application members, leaving the key, language and country to the caller.
 */
#include "sdk/core/InitializePayload.h"

#include "engine/runtime/Application.h"
#include "ludex/LudexDevice.h"

namespace ludex {
namespace {

constexpr size_t kAppNameLength = 32;

// The first n characters of UTF-8 text, never splitting one.
std::string firstCharacters(const std::string& text, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes are not counted. With n at 2, "aéb" is cut before the b, keeping 3 bytes.
    if ((byte & 0xC0) != 0x80 && count++ == n) return text.substr(0, i);
  }
  return text;
}

}  // namespace

InitializePayload::InitializePayload()
    : model(LudexDevice::current().model),
      os(LudexDevice::current().os),
      app_name(firstCharacters(LudexDevice::current().appName, kAppNameLength)),
      app_version(engine::Application::version()) {}

}  // namespace ludex
