#include "apps/pondaro/ProgramSetup.h"

#include <filesystem>
#include <string>
#include <system_error>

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
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/web/WebViewBackend.h"
#include "game/tutorial/TutorialManager.h"
#include "ludex/Ludex.h"
#include "ludex/LudexDevice.h"
#include "ludex/LudexSettings.h"
#include "sdk/screens/LudexUI.h"

namespace pondaro::app {
namespace {

constexpr const char* kSaveWarning = "Prefabs/Engine/SaveWarning";

// --assets DIR replaces the default content folder for everything that loads content.
void useAssetsFolder(const engine::RuntimeOptions& options) {
  if (!options.assetsDir) return;
  engine::ResourceStore::setDefaultRoot(*options.assetsDir);
  engine::AssetLibrary::setCurrent(nullptr);  // the next use opens the new folder
}

// A content folder without the scene to start in ends the run before anything is built.
bool sceneExists(const std::string& scene) {
  const engine::ResourceStore store(engine::ResourceStore::defaultRoot());
  std::error_code ec;
  if (!std::filesystem::is_directory(store.root(), ec)) {
    engine::log::error("no content folder \"" + store.root().string() + "\"");
    return false;
  }
  const std::string path = std::string(engine::SceneManager::kFolder) + "/" + scene;
  if (!store.find(path, engine::ResourceKind::Template)) {
    engine::log::error("no scene \"" + scene + "\" in \"" + store.root().string() + "\"");
    return false;
  }
  return true;
}

// Tells the player for the whole run that nothing they do will be kept.
void showSaveWarning(engine::World& world, const std::string& problem) {
  engine::GameObject* original = engine::AssetLibrary::current().templateObject(kSaveWarning);
  if (original == nullptr) return;
  engine::GameObject* banner = world.instantiate(*original);
  world.markPersistent(banner);
  if (engine::Transform* message = banner->transform().find("Banner/Message")) {
    if (auto* text = message->gameObject().getComponent<engine::Text>()) {
      text->setText("Progress cannot be saved: " + problem);
    }
  }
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

// --tutorial chooses the series of lessons that the farm's tutorial runs.
bool chooseTutorial(const engine::RuntimeOptions& options) {
  const auto flag = options.settings.find("tutorial");
  if (flag == options.settings.end()) {
    TutorialManager::seriesOverride.reset();
    return true;
  }
  if (flag->second != "main" && flag->second != "numbered") {
    engine::log::error("--tutorial " + flag->second + ": main or numbered");
    return false;
  }
  TutorialManager::seriesOverride =
      std::string("Prefabs/Tutorial/") + (flag->second == "main" ? "MainSeries" : "NumberedSeries");
  return true;
}

}  // namespace

std::unique_ptr<engine::Platform> makePlatform(engine::RuntimeOptions& options) {
  auto platform = openPlatform(options);
  g_platform = platform.get();
  return platform;
}

engine::Runtime::Hooks runtimeHooks(const engine::Runtime& runtime) {
  engine::Runtime::Hooks hooks;
  hooks.start = [&runtime](engine::World& world, const engine::RuntimeOptions& options) {
    useAssetsFolder(options);
    const auto sceneFlag = options.settings.find("scene");
    const std::string scene = sceneFlag != options.settings.end() ? sceneFlag->second : "Farm";
    if (!sceneExists(scene) || !chooseTutorial(options)) return false;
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
    world.loadScene(scene);  // the farm, unless another scene is asked for
    if (runtime.saveProblem()) showSaveWarning(world, *runtime.saveProblem());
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
