/*
 * Sends each listed content file to the loader for its kind and adds up the faults. Faults found
 * while loading are counted by the library, whereas checkFile() returns only those of checks
 * registered through addContentCheck(); validateAssets() sums the two. Such checks must be
 * registered before it runs.
 */
#include "engine/content/AssetValidator.h"

#include <map>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentFile.h"
#include "engine/content/DefinitionRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

std::map<std::string, ContentCheck, std::less<>>& checks() {
  static std::map<std::string, ContentCheck, std::less<>> all;
  return all;
}

size_t checkFile(AssetLibrary& library, const ResourceEntry& entry, World& scratch) {
  const ResourceStore& store = library.store();
  LoadContext ctx(&library, store.displayName(entry.file));
  const std::optional<Json> doc = ContentFile::read(entry.file, ctx);
  if (!doc) return 0;  // counted by the library
  const std::string kind = ContentFile::kindOf(*doc);
  if (kind.empty()) return 0;
  if (kind == ContentFile::kTemplate) {
    // Goes through the library's cache, so a template already loaded for another file is not built
    // a second time.
    library.templateObject(entry.path);
  } else if (kind == ContentFile::kScene) {
    SceneManager::buildDocument(scratch, library, *doc, ctx, false);
  } else if (DefinitionRegistry::instance().find(kind) != nullptr) {
    library.definition(entry.path);
  } else if (auto it = checks().find(kind); it != checks().end()) {
    // Reached last, so a check registered under "Template", "Scene" or a definition kind does not
    // run.
    return it->second(store, entry.path, *doc);
  } else {
    ctx.atKey("kind", [&] { ctx.fail("unknown content kind \"" + kind + "\""); });
  }
  return 0;
}

}  // namespace

void addContentCheck(std::string kind, ContentCheck check) {
  // A second check for the same kind replaces the first.
  checks()[std::move(kind)] = std::move(check);
}

int validateAssets(const ResourceStore& store) {
  // A fresh library with its own copy of the store, so nothing cached by the run's library is
  // reused.
  AssetLibrary library(store);
  // Scenes are built where nothing of theirs runs.
  World scratch{World::Storage{}};
  const std::vector<ResourceEntry> files = store.list("", ResourceKind::Template);
  size_t faults = 0;
  for (const ResourceEntry& entry : files) faults += checkFile(library, entry, scratch);
  // Read after the loop, because loading the files is what raises this count.
  faults += library.faultCount();
  log::info("content check of " + store.root().string() + ": " + std::to_string(files.size()) +
            " files, " + std::to_string(faults) + " faults");
  return static_cast<int>(faults);
}

}  // namespace engine
