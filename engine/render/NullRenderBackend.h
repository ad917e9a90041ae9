/*
 * Fills the renderer's role by accepting each call and keeping only the target size and three
 * counters.
 */
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Paints nothing; counts what it was given, for tests and benchmarks.
class NullRenderBackend : public RenderBackend {
 public:
  NullRenderBackend(int width = 540, int height = 960) : width_(width), height_(height) {}
  const char* name() const override { return "null"; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void resize(int width, int height) override {
    width_ = width;
    height_ = height;
  }
  // The batch and triangle counts cover one frame and stay readable after endFrame until the next
  // frame begins; frames_ runs on.
  void beginFrame(const Color&) override {
    batches_ = 0;
    triangles_ = 0;
  }
  void drawTriangles(const Bitmap*, std::span<const BackendVertex>,
                     std::span<const uint32_t> indices, const Rect*) override {
    ++batches_;
    // Three indices make one triangle, so a quad's 6 indices count as 2.
    triangles_ += indices.size() / 3;
  }
  void endFrame() override { ++frames_; }
  bool saveScreenshot(const std::filesystem::path&) override { return false; }

  size_t batches() const { return batches_; }
  size_t triangles() const { return triangles_; }
  size_t frames() const { return frames_; }

 private:
  int width_, height_;
  size_t batches_ = 0, triangles_ = 0, frames_ = 0;
};

}  // namespace engine
