#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// What the operating system told the program since the last frame.
struct PlatformEvents {
  bool quit = false;
  std::vector<bool> focus;  // focus gained (true) or lost (false), in order
};

// The window and event source the frame loop runs on. A headless platform has no window and
// reports no events; a windowed one pumps the system's queue and pushes input.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool headless() const = 0;
  virtual void pump(PlatformEvents& out) = 0;
  // Shows the frame that the world has drawn.
  virtual void present() {}
  // Writes the last drawn frame as PNG; false when there is nothing to write.
  virtual bool saveScreenshot(const std::filesystem::path& /*file*/) { return false; }
};

class HeadlessPlatform : public Platform {
 public:
  bool headless() const override { return true; }
  void pump(PlatformEvents&) override {}
};

}  // namespace engine
