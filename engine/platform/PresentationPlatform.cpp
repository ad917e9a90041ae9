/*
 * Adds the input, interface and render systems to a world and passes screenshot requests to the
 * platform's backend. A system is added only where the world has none, so a second install keeps
 * the first render system and drops the new backend.
 */
#include "engine/platform/PresentationPlatform.h"

#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool PresentationPlatform::saveScreenshot(const std::filesystem::path& file) {
  auto backend = renderBackend();
  return backend && backend->saveScreenshot(file);
}

void installPresentation(World& world, std::shared_ptr<RenderBackend> backend) {
  if (!backend) backend = std::make_shared<NullRenderBackend>();
  if (world.system<InputSystem>() == nullptr) world.addSystem(std::make_shared<InputSystem>());
  if (world.system<UiSystem>() == nullptr) world.addSystem(std::make_shared<UiSystem>());
  if (world.system<RenderSystem>() == nullptr)
    world.addSystem(std::make_shared<RenderSystem>(std::move(backend)));
}

void installPresentation(World& world, Platform& platform) {
  // Null for a platform that is not a PresentationPlatform; the other overload then puts the null
  // backend in its place.
  auto* drawing = dynamic_cast<PresentationPlatform*>(&platform);
  installPresentation(world, drawing != nullptr ? drawing->renderBackend() : nullptr);
}

}  // namespace engine
