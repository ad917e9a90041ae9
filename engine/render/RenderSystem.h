#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Painter.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class RenderBackend;
class Camera;
class World;

// Collects the frame's draw requests in draw() (the world drawables in the main camera's view,
// particles, canvases), then at the end of the frame sorts and paints them through the backend: the
// world seen by the main camera, then the interface. Requests submitted earlier in the frame are
// kept too.
class RenderSystem : public WorldSystem {
 public:
  // Content file naming the sorting layers, read when the system starts.
  static constexpr const char* kSortingLayersPath = "SortingLayers";

  explicit RenderSystem(std::shared_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  void beginFrame() override;
  void draw() override;
  static void shareViewRect(World& world);
  void endFrame() override;

  RenderBackend& backend() const { return *backend_; }
  RenderQueue& queue() { return queue_; }
  bool saveScreenshot(const std::filesystem::path& file);

  // The system of the world that runs now, or null.
  static RenderSystem* current();
  // Whether the last painted frame drew anything.
  size_t lastItemCount() const { return lastItems_; }

  // Sorting and painting of a queue that was filled already (benchmarks, tests).
  void paint();

  // How the target sees the world now, and the world rectangle it shows (a pixel wider on each
  // side, so that nothing the painter would reach is left out).
  ViewTransform view() const;
  Rect viewRect() const;

 private:
  std::shared_ptr<RenderBackend> backend_;
  std::unique_ptr<Painter> painter_;
  RenderQueue queue_;
  size_t lastItems_ = 0;
};

}  // namespace engine
