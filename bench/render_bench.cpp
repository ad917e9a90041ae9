// A frame of 5,000 sprites and 200 interface elements: collecting, sorting and painting the draw
// requests on the null backend (no pixels) and on the offscreen software backend, each next to a
// raw baseline measured in the same run (sorting plain keys; SDL drawing the same quads directly).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kSprites = 5'000;
constexpr int kElements = 200;
constexpr int kTexts = 20;  // of the elements, labels

std::shared_ptr<engine::Sprite> squareSprite(const char* fill) {
  const std::string svg =
      std::string("<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>") +
      "<circle cx='16' cy='16' r='14' fill='" + fill + "'/></svg>";
  return std::make_shared<engine::Sprite>(engine::SpriteImage::fromSvg(svg, fill),
                                          engine::Vec2{0.5f, 0.5f}, 100);
}

// 5,000 sprites over the view in three layers with orders as the farm gives them (-100 y), and a
// canvas of 200 elements (panels with images and some labels).
class Scene {
 public:
  explicit Scene(std::shared_ptr<engine::RenderBackend> backend) {
    engine::Screen::setSize(540, 960);
    engine::setSortingLayers({"Ground", "Default", "Effects"});
    engine::installPresentation(world, std::move(backend));
    world.createObject("Camera")->addComponent<engine::Camera>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), y(-5, 5);
    const char* layers[] = {"Ground", "Default", "Effects"};
    std::vector<std::shared_ptr<engine::Sprite>> sprites = {
        squareSprite("#e2523f"), squareSprite("#5cc24f"), squareSprite("#58aee0"),
        squareSprite("#ffd23f")};
    for (int i = 0; i < kSprites; ++i) {
      auto* r = world.createObject("S")->addComponent<engine::SpriteRenderer>();
      r->setSprite(sprites[static_cast<size_t>(i) % sprites.size()]);
      const engine::Vec3 p{x(rng), y(rng), 0};
      r->transform().setPosition(p);
      r->setSortingLayerName(layers[i % 3]);
      r->setOrder(static_cast<int>(-100 * p.y));
    }
    auto* canvas = world.createObject("Canvas")->addComponent<engine::Canvas>();
    for (int i = 0; i < kElements; ++i) {
      auto* go = world.createObject("E", &canvas->transform());
      auto* rt = go->addComponent<engine::RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = {static_cast<float>(60 + (i % 10) * 100),
                              static_cast<float>(100 + (i / 10) * 90)};
      rt->sizeDelta = {90, 80};
      if (i < kTexts) {
        go->addComponent<engine::Text>()->setText("Coins <color=#FDBF6C>" + std::to_string(i) +
                                                  "</color>");
      } else {
        go->addComponent<engine::Image>()->setSprite(
            sprites[static_cast<size_t>(i) % sprites.size()]);
      }
    }
    world.frame(1.0f / 60);  // starts, first rasters and text layouts
  }
  engine::World world;
};

void BM_SortPlainKeys(benchmark::State& state) {
  // The baseline for collecting and sorting: filling and sorting plain keys of the same count.
  struct Key {
    int layer, order;
    uint32_t seq;
  };
  std::mt19937 rng(7);
  std::vector<Key> source;
  for (uint32_t i = 0; i < kSprites + kElements; ++i)
    source.push_back({static_cast<int>(i % 3), static_cast<int>(rng() % 1000), i});
  std::vector<Key> keys;
  for (auto _ : state) {
    keys = source;
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.seq < b.seq;
    });
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations() * (kSprites + kElements));
}
BENCHMARK(BM_SortPlainKeys);

void BM_FrameNullBackend(benchmark::State& state) {
  auto backend = std::make_shared<engine::NullRenderBackend>();
  Scene scene(backend);
  for (auto _ : state) scene.world.frame(1.0f / 60);
  state.counters["batches"] = static_cast<double>(backend->batches());
  state.SetItemsProcessed(state.iterations() * (kSprites + kElements));
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMillisecond);

// SDL's software renderer drawing the same number of 30-pixel textured quads in one call, with
// no engine in between: the baseline of the offscreen frame.
class RawSdlQuads {
 public:
  RawSdlQuads() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
    std::vector<uint32_t> pixels(32 * 32, 0xFF3F52E2);
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), 32 * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 510), y(0, 930);
    for (int i = 0; i < kSprites + kElements; ++i) {
      const float px = x(rng), py = y(rng);
      const int b = static_cast<int>(v_.size());
      const SDL_Color c{255, 255, 255, 255};
      v_.push_back({{px, py}, c, {0, 0}});
      v_.push_back({{px + 30, py}, c, {1, 0}});
      v_.push_back({{px + 30, py + 30}, c, {1, 1}});
      v_.push_back({{px, py + 30}, c, {0, 1}});
      idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
  }
  ~RawSdlQuads() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void draw() {
    SDL_RenderClear(renderer_);
    SDL_RenderGeometry(renderer_, texture_, v_.data(), static_cast<int>(v_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
    SDL_RenderFlush(renderer_);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> v_;
  std::vector<int> idx_;
};

// The frame's counter "ratio_to_raw" is its median over the raw drawing's median, both timed in
// this benchmark, so that the machine's load moves both alike.
void BM_FrameOffscreenBackend(benchmark::State& state) {
  std::shared_ptr<engine::RenderBackend> backend = engine::SdlRenderBackend::offscreen(540, 960);
  Scene scene(backend);
  RawSdlQuads raw;
  std::vector<double> frames, raws;
  for (auto _ : state) {
    const double s = bench_timing::seconds([&] { scene.world.frame(1.0f / 60); });
    state.SetIterationTime(s);
    frames.push_back(s);
    state.PauseTiming();
    raws.push_back(bench_timing::seconds([&] { raw.draw(); }));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kSprites + kElements));
  state.counters["ratio_to_raw"] = bench_timing::median(frames) / bench_timing::median(raws);
}
BENCHMARK(BM_FrameOffscreenBackend)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RawSdlSoftwareQuads(benchmark::State& state) {
  RawSdlQuads raw;
  for (auto _ : state) raw.draw();
  state.SetItemsProcessed(state.iterations() * (kSprites + kElements));
}
BENCHMARK(BM_RawSdlSoftwareQuads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
