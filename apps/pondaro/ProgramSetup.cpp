#include "apps/pondaro/ProgramSetup.h"

#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace pondaro::app {

std::unique_ptr<engine::Platform> makePlatform(engine::RuntimeOptions& options) {
  options.headless = true;
  return std::make_unique<engine::HeadlessPlatform>();
}

engine::Runtime::Hooks runtimeHooks() {
  engine::Runtime::Hooks hooks;
  hooks.start = [](engine::World&, const engine::RuntimeOptions&) {
    engine::log::info("started");
    return true;
  };
  return hooks;
}

int validateAssets(const engine::RuntimeOptions&) {
  engine::log::error("content validation is not available in this build");
  return 1;
}

}  // namespace pondaro::app
