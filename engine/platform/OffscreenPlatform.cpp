/*
 * Builds a windowless platform around an offscreen backend, setting the Screen size only once that
 * backend exists, so a failed start leaves it unchanged.
 */
#include "engine/platform/OffscreenPlatform.h"

#include "engine/render/SdlRenderBackend.h"

namespace engine {

std::unique_ptr<OffscreenPlatform> OffscreenPlatform::create(int width, int height) {
  std::shared_ptr<RenderBackend> backend = SdlRenderBackend::offscreen(width, height);
  if (!backend) return nullptr;
  Screen::setSize(width, height);
  return std::unique_ptr<OffscreenPlatform>(new OffscreenPlatform(std::move(backend)));
}

}  // namespace engine
