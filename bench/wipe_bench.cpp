// A screen wipe's frame on the offscreen software backend (540 x 960): the wipe at rest, half way
// (a graded grid) and wholly covering, next to the same frame with a plain full-screen image and
// with nothing on the canvas, measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CutoffMesh.h"
#include "engine/render/Material.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoffImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Builds one full-screen scene per case and times its frames, so that a wipe's cost can be read
// against a plain image and an empty canvas. The benchmark argument carries a Cover as an integer;
// BM_WipeFrame casts it back and WipeScene's constructor picks what goes on the canvas. After
// that, each iteration only runs the world's frame.
enum class Cover { None, Plain, Rest, Half, Full };

class WipeScene {
 public:
  explicit WipeScene(Cover cover) {
    engine::Screen::setSize(540, 960);
    engine::installPresentation(world, engine::SdlRenderBackend::offscreen(540, 960));
    world.createObject("Camera")->addComponent<engine::Camera>();
    auto* canvas = world.createObject("Canvas")->addComponent<engine::Canvas>();
    engine::GameObject* go = world.createObject("Wipe", &canvas->transform());
    auto* rt = go->addComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the rectangle over the whole canvas,
    // so the plain image and the wipe cover the same area.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Camera, canvas and rectangle exist by now, so the other cases differ from None only by their
    // image.
    if (cover == Cover::None) return;
    if (cover == Cover::Plain) {
      go->addComponent<engine::Image>()->color = engine::Color::black();
      return;
    }
    auto* image = go->addComponent<engine::CutoffImage>();
    image->color = engine::Color::black();
    auto material = std::make_shared<engine::Material>();
    // Full is the fall-through: a new Cover value without its own branch would also get -1.0.
    const float cutoff = cover == Cover::Rest ? 2.0f : cover == Cover::Half ? 0.6f : -1.0f;
    material->setFloat(engine::CutoffMesh::kCutoff, cutoff);
    material->setFloat(engine::CutoffMesh::kSmoothing, cover == Cover::Half ? -0.2f : 0.2f);
    image->material = engine::AssetRef<engine::Material>(material, "Wipe");
  }
  engine::World world;
};

void BM_WipeFrame(benchmark::State& state) {
  WipeScene scene(static_cast<Cover>(state.range(0)));
  // Runs before the timed loop, keeping first-frame work out of the result.
  scene.world.frame(1.0f / 60);
  for (auto _ : state) scene.world.frame(1.0f / 60);
}
BENCHMARK(BM_WipeFrame)
    ->ArgName("cover")
    ->Arg(static_cast<int>(Cover::None))
    ->Arg(static_cast<int>(Cover::Plain))
    ->Arg(static_cast<int>(Cover::Rest))
    ->Arg(static_cast<int>(Cover::Half))
    ->Arg(static_cast<int>(Cover::Full))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
