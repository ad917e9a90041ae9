#include "apps/pondaro/ProgramSetup.h"

#include "engine/audio/AudioOutput.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/SceneManager.h"
#include "engine/input/ScriptInput.h"
#include "engine/platform/OffscreenPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/scene/World.h"
#include "engine/services/AdsService.h"
#include "engine/services/SimulatedAds.h"
#include "engine/util/Log.h"
#include "engine/web/WebViewBackend.h"
#include "ludex/Ludex.h"
#include "ludex/LudexDevice.h"
#include "ludex/LudexSettings.h"
#include "sdk/screens/LudexUI.h"

namespace pondaro::app {
namespace {

// --assets DIR replaces the default content folder for everything that loads content.
void useAssetsFolder(const engine::RuntimeOptions& options) {
  if (!options.assetsDir) return;
  engine::ResourceStore::setDefaultRoot(*options.assetsDir);
  engine::AssetLibrary::setCurrent(nullptr);  // the next use opens the new folder
}

// The platform the run draws on, for the start hook to install drawing with.
engine::Platform* g_platform = nullptr;

std::unique_ptr<engine::Platform> openPlatform(engine::RuntimeOptions& options) {
  if (!options.headless) {
    if (auto window = engine::SdlPlatform::open("Pondaro")) return window;
    engine::log::warning("running headless");
    options.headless = true;
  }
  if (auto offscreen = engine::OffscreenPlatform::create()) return offscreen;
  return std::make_unique<engine::HeadlessPlatform>();
}

// The desktop's rewarded ads are simulated; a scripted run may fix their outcome.
void useSimulatedAds(const engine::RuntimeOptions& options) {
  auto ads = std::make_shared<engine::SimulatedAds>();
  ads->setViewTemplate("Ads/AdView");
  if (const auto outcome = options.settings.find("ads"); outcome != options.settings.end()) {
    ads->setOutcome(engine::SimulatedAds::outcomeFromName(outcome->second));
    if (ads->outcome() == engine::SimulatedAds::Outcome::Interactive) {
      engine::log::warning("--ads " + outcome->second +
                           ": not complete, skip or fail; the ads run as usual");
    }
  }
  engine::AdsService::setCurrent(std::move(ads));
}

}  // namespace

std::unique_ptr<engine::Platform> makePlatform(engine::RuntimeOptions& options) {
  auto platform = openPlatform(options);
  g_platform = platform.get();
  return platform;
}

engine::Runtime::Hooks runtimeHooks() {
  engine::Runtime::Hooks hooks;
  hooks.start = [](engine::World& world, const engine::RuntimeOptions& options) {
    useAssetsFolder(options);
    if (g_platform != nullptr) engine::installPresentation(world, *g_platform);
    engine::AudioOutput::useDevice(options.headless);
    engine::SceneManager::install(world);
    useSimulatedAds(options);
    // The rewards SDK is up before the first scene and outlives every scene change.
    ludex::LudexSettings::setOverrides(ludex::LudexOverrides::fromFlags(options.settings));
    ludex::LudexDevice::current().appName = "Pondaro";
    // The marketplace shows in WebKitGTK windows beside the game; headless runs record only.
    engine::WebViewBackend::install(engine::WebViewBackend::choose(options.headless));
    ludex::LudexUI::install();
    ludex::Ludex::bootstrap(world);
    // The farm, unless another scene is asked for.
    const auto scene = options.settings.find("scene");
    world.loadScene(scene != options.settings.end() ? scene->second : "Farm");
    engine::log::info("started");
    return true;
  };
  hooks.input = [](const engine::ScriptCommand& c) { engine::ScriptInput::deliver(c); };
  return hooks;
}

int validateAssets(const engine::RuntimeOptions& options) {
  useAssetsFolder(options);
  const int faults =
      engine::validateAssets(engine::ResourceStore(engine::ResourceStore::defaultRoot()));
  return faults == 0 ? 0 : 1;
}

}  // namespace pondaro::app
