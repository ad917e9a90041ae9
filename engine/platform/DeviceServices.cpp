/*
 * Provides a device identifier and a clipboard kept in the process. The identifier is a hash of
 * the system's machine id, else the value kept in a file, else fresh random bytes written there
 * for the next run.
 */
#include "engine/platform/DeviceServices.h"

#include <SDL.h>

#include <fstream>
#include <optional>

#include "engine/crypto/Crypto.h"
#include "engine/storage/FileStore.h"

namespace engine::device {

namespace {

constexpr const char* kIdFile = "device.id";

std::optional<std::string> machineId() {
  std::ifstream in("/etc/machine-id");
  std::string line;
  if (!in || !std::getline(in, line) || line.empty()) return std::nullopt;
  return line;
}

std::string& localClipboard() {
  static std::string text;
  return text;
}

}  // namespace

std::string uniqueIdentifier() {
  // Salted, so that the raw machine id never leaves the device.
  if (const auto id = machineId()) return crypto::md5Hex("pondaro:" + *id);
  if (auto kept = files().readText(kIdFile); kept && !kept->empty()) return *kept;
  // 16 bytes become 32 hex digits, as long as the MD5 form above.
  const std::string made = crypto::toHex(crypto::randomBytes(16));
  files().writeText(kIdFile, made);
  return made;
}

void setClipboardText(const std::string& text) {
  localClipboard() = text;
  // SDL's clipboard needs its video subsystem running.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string clipboardText() { return localClipboard(); }

}  // namespace engine::device
