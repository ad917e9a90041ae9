/*
 * Drives a frame from the world to the backend: beginFrame() matches the target to the screen
 * size, draw() fills the queue with visible drawables and then the canvases, and endFrame() sorts,
 * paints and empties it. They must run in that order, because the culling rectangle and the view
 * depend on the backend's size and the main camera. Creating a system also loads the project's
 * layer order into the shared layer table.
 */
#include "engine/render/RenderSystem.h"

#include "engine/content/ResourceStore.h"
#include "engine/json/Json.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Visibility.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// The project's sorting layers, back to front, from the content file "SortingLayers":
// {"layers": ["Background", "Ground", "Default", ...]}.
void loadSortingLayers() {
  ResourceStore store(ResourceStore::defaultRoot());
  auto file = store.find(RenderSystem::kSortingLayersPath, ResourceKind::Definition);
  // The file is optional: without it the layer table stays as it is, and nothing is logged.
  if (!file) return;
  auto text = ResourceStore::readFile(*file);
  std::string error;
  auto json = text ? parseJson(*text, &error) : std::nullopt;
  std::vector<std::string> names;
  const Json* list =
      json && json->is_object() && json->contains("layers") ? &(*json)["layers"] : nullptr;
  if (list != nullptr && list->is_array()) {
    for (const Json& n : *list) {
      if (n.is_string()) names.push_back(n.get<std::string>());
    }
  }
  // One entry that is not a string rejects the whole list: two names out of three entries differ
  // in count, and the previous layer order stays.
  if (names.empty() || (list != nullptr && names.size() != list->size())) {
    log::error(store.displayName(*file) + ": \"layers\" must be a list of names" +
               (error.empty() ? "" : " (" + error + ")"));
    return;
  }
  setSortingLayers(names);
}

}  // namespace

RenderSystem::RenderSystem(std::shared_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), painter_(std::make_unique<Painter>()) {
  loadSortingLayers();
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::current() {
  World* world = World::current();
  return world != nullptr ? world->system<RenderSystem>() : nullptr;
}

void RenderSystem::beginFrame() {
  // The screen is the truth for sizes: cameras and canvases read it.
  backend_->resize(Screen::width(), Screen::height());
}

// Objects that asked to be told when they come into view follow the main camera.
void RenderSystem::shareViewRect(World& world) {
  Visibility* visibility = world.system<Visibility>();
  Camera* camera = Camera::main();
  if (visibility == nullptr || camera == nullptr) return;
  const Rect r = camera->viewRect();
  visibility->setViewRect(Bounds::fromMinMax({r.x, r.y}, {r.x + r.width, r.y + r.height}));
}

void RenderSystem::draw() {
  World* world = World::current();
  if (world == nullptr) return;
  shareViewRect(*world);
  Drawable::collectVisible(*world, viewRect(), queue_);
  // Layout runs before collection so that each canvas submits its current geometry. Canvases paint
  // in the order visited here, as the queue does not sort screen items.
  for (Canvas* c : Canvas::canvases(*world)) {
    c->layout();
    c->collect(queue_);
  }
}

void RenderSystem::endFrame() { paint(); }

// Without a main camera the defaults of ViewTransform apply.
ViewTransform RenderSystem::view() const {
  ViewTransform view;
  if (const Camera* camera = Camera::main()) {
    view.eye = camera->transform().position().xy();
    view.pixelsPerUnit = camera->pixelsPerUnit();
  }
  return view;
}

Rect RenderSystem::viewRect() const {
  const ViewTransform v = view();
  // One extra pixel on each side keeps objects at the very edge from being culled: a target 800
  // wide at 100 pixels per unit gives 4.01 units instead of 4.
  const float halfW = (static_cast<float>(backend_->width()) / 2 + 1) / v.pixelsPerUnit;
  const float halfH = (static_cast<float>(backend_->height()) / 2 + 1) / v.pixelsPerUnit;
  return {v.eye.x - halfW, v.eye.y - halfH, 2 * halfW, 2 * halfH};
}

void RenderSystem::paint() {
  queue_.sort();
  const Camera* camera = Camera::main();
  const Color clear = camera != nullptr ? camera->backgroundColor : Color::black();
  painter_->paint(queue_, *backend_, view(), clear);
  // The count has to be read before clear() resets it to zero.
  lastItems_ = queue_.size();
  queue_.clear();
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file) {
  return backend_->saveScreenshot(file);
}

}  // namespace engine
