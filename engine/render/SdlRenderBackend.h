#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

// SDL's 2D renderer: accelerated on a window, or the software renderer on a surface in memory
// for headless runs and screenshots. Textures are uploaded per bitmap and dropped when a bitmap
// has not been drawn for a while.
class SdlRenderBackend : public RenderBackend {
 public:
  // An offscreen software target of the given size.
  static std::unique_ptr<SdlRenderBackend> offscreen(int width, int height);
  // A renderer on an SDL_Window (passed as void* so that no SDL header leaks); null on failure.
  static std::unique_ptr<SdlRenderBackend> forWindow(void* sdlWindow, bool vsync = true);
  ~SdlRenderBackend() override;

  const char* name() const override;
  int width() const override;
  int height() const override;
  void resize(int width, int height) override;
  void beginFrame(const Color& clear) override;
  void drawTriangles(const Bitmap* texture, std::span<const BackendVertex> vertices,
                     std::span<const uint32_t> indices, const Rect* clip) override;
  void endFrame() override;
  void present() override;
  bool saveScreenshot(const std::filesystem::path& file) override;
  Color readPixel(int x, int y) const override;

  size_t textureCount() const;

 private:
  struct Impl;
  explicit SdlRenderBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
