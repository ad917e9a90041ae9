#pragma once

#include <memory>

#include "engine/runtime/Platform.h"

namespace engine {

class RenderBackend;
class World;

// A platform that draws: it owns the backend the render system paints through.
class PresentationPlatform : public Platform {
 public:
  virtual std::shared_ptr<RenderBackend> renderBackend() const = 0;
  bool saveScreenshot(const std::filesystem::path& file) override;
};

// Installs input, interface and drawing into a world, in that order, drawing through the
// platform's backend (the null backend for a platform that does not draw).
void installPresentation(World& world, Platform& platform);
void installPresentation(World& world, std::shared_ptr<RenderBackend> backend);

}  // namespace engine
