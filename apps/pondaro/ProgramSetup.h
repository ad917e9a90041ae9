#pragma once

#include <memory>

#include "engine/runtime/Platform.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/RuntimeOptions.h"

namespace pondaro::app {

// The window when one can open, else the headless platform.
std::unique_ptr<engine::Platform> makePlatform(engine::RuntimeOptions& options);
// What the runtime does at start-up: systems, the SDK, the first scene (and, when nothing can be
// saved, a banner that says so). False, with the reason logged, when the content or the scene is
// missing.
engine::Runtime::Hooks runtimeHooks(const engine::Runtime& runtime);
// Loads every content file and reports every fault; the exit code is non-zero on any.
int validateAssets(const engine::RuntimeOptions& options);

}  // namespace pondaro::app
