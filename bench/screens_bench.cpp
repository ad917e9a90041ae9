// The offline page rendered from its templates, against a plain concatenation that produces the
// same bytes from the same pieces (the floor any renderer has to pay).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchTiming.h"
#include "engine/content/AssetLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ludex/MarketButton.h"
#include "sdk/screens/LudexTransition.h"
#include "sdk/screens/LudexWeb.h"

namespace {

void setUp() {
  setenv("PONDARO_ASSETS", PONDARO_SOURCE_ASSETS_FOR_BENCH, 0);
  ludex::LudexWeb::Reset();
  ludex::LudexWeb::Initialize("es", "MX");
  ludex::LudexWeb::SetAvailableCountries({"US", "MX", "BR"});
  ludex::LudexWeb::SetCompany("Pondaro Farms", "https://example.test/privacy");
}

// The rendered page split at every tag's output: concatenating the pieces is the baseline.
std::vector<std::string> pieces(const std::string& page) {
  std::vector<std::string> out;
  for (size_t at = 0; at < page.size(); at += 64) out.push_back(page.substr(at, 64));
  return out;
}

void BM_OfflinePageFromTemplates(benchmark::State& state) {
  setUp();
  const std::string page = *ludex::LudexWeb::RenderHtml();
  const auto parts = pieces(page);
  const double concat = bench_timing::baseline([&] {
    std::string joined;
    for (const auto& p : parts) joined += p;
    benchmark::DoNotOptimize(joined);
  });
  for (auto _ : state) {
    auto rendered = ludex::LudexWeb::RenderHtml();
    benchmark::DoNotOptimize(rendered);
  }
  const double perRender =
      bench_timing::seconds([] { benchmark::DoNotOptimize(ludex::LudexWeb::RenderHtml()); });
  state.counters["page_bytes"] = static_cast<double>(page.size());
  state.counters["concat_us"] = concat * 1e6;
  state.counters["ratio_to_concat"] = perRender / concat;
}
BENCHMARK(BM_OfflinePageFromTemplates)->Unit(benchmark::kMicrosecond);

// One frame of the counter animation with a full burst of coins in flight (the most one
// update starts), the coins following the button's rectangle.
void BM_CounterFrameWithCoinsInFlight(benchmark::State& state) {
  engine::World world;
  ludex::MarketButton::Reset();
  ludex::MarketButton::active = true;
  engine::GameObject* canvas = world.createObject("Canvas");
  canvas->addComponent<engine::Canvas>();
  canvas->addComponent<engine::RectTransform>();
  engine::GameObject* go = world.createObject("Market", &canvas->transform(), false);
  go->addComponent<engine::RectTransform>()->setSize({300, 120});
  engine::GameObject* label = world.createObject("Coins", &go->transform());
  label->addComponent<engine::Text>();
  engine::GameObject* group = world.createObject("Coin Layer", &canvas->transform());
  auto* button = go->addComponent<ludex::MarketButton>();
  button->autoUpdate = ludex::AutoUpdate::ManualAnimated;
  button->coinsTextObject = label;
  button->notificationsObject = world.createObject("Marker", &go->transform());
  button->coinsGroupObject = group;
  button->coinSprite = engine::AssetRef<engine::Sprite>("Ludex/Images/coin");
  go->setActive(true);
  int32_t balance = 0;
  const auto burst = [&] {
    balance += 100;
    ludex::MarketButton::UpdateButtons(static_cast<float>(balance), false);
    ludex::MarketButton::Update(nullptr);
    // Past the staggered start, so that every coin is in the air.
    for (int i = 0; i < 40; ++i) ludex::LudexTransition::Update(1.0f / 60);
  };
  burst();
  size_t inFlight = button->CoinsInFlight();
  int frames = 0;
  for (auto _ : state) {
    ludex::LudexTransition::Update(1.0f / 60);
    if (++frames == 40) {  // restart the flight before the coins land
      state.PauseTiming();
      ludex::LudexTransition::Reset();
      const std::vector<engine::Transform*> coins = group->transform().children();
      for (engine::Transform* c : coins) world.destroyImmediate(&c->gameObject());
      burst();
      inFlight = button->CoinsInFlight();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["coins_in_flight"] = static_cast<double>(inFlight);
  ludex::LudexTransition::Reset();
  ludex::MarketButton::Reset();
}
BENCHMARK(BM_CounterFrameWithCoinsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
