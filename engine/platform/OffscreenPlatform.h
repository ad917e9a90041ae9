#pragma once

#include <memory>

#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"

namespace engine {

class SdlRenderBackend;

// Headless runs: no window and no events; frames are painted in memory by the software renderer,
// so that screenshots show what a window would.
class OffscreenPlatform : public PresentationPlatform {
 public:
  // Null when the software renderer cannot start.
  static std::unique_ptr<OffscreenPlatform> create(int width = Screen::kDefaultWidth,
                                                   int height = Screen::kDefaultHeight);

  bool headless() const override { return true; }
  void pump(PlatformEvents&) override {}
  std::shared_ptr<RenderBackend> renderBackend() const override { return backend_; }

 private:
  explicit OffscreenPlatform(std::shared_ptr<RenderBackend> backend)
      : backend_(std::move(backend)) {}
  std::shared_ptr<RenderBackend> backend_;
};

}  // namespace engine
