// Feeds arbitrary bytes to the content loader as a scene, a template and a definition asset.
// Nothing may crash, hang or leak; faults are only reported. Instances may name the shipped
// templates and definitions (the library reads the source tree's assets).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentFile.h"
#include "engine/content/DefinitionRegistry.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/ObjectDump.h"
#include "engine/content/ObjectScope.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace {

// Built on first use and kept for the whole run, so the assets' library is not set up again for
// each input. It is never deleted; the static pointer keeps it reachable, so a leak checker does
// not report it.
engine::AssetLibrary& library() {
  static engine::AssetLibrary* lib = [] {
    engine::log::setStderr(false);
    return new engine::AssetLibrary(engine::ResourceStore(PONDARO_SOURCE_DIR "/assets"));
  }();
  return *lib;
}

// Builds the object from "root", then loads its fields, and only then instantiates it, so the copy
// is made from a loaded object. A document without "root" ends here.
void asTemplate(engine::World& world, const engine::Json& doc, engine::LoadContext& ctx) {
  auto root = doc.find("root");
  if (root == doc.end()) return;
  engine::GameObject* holder = world.createObject("Holder", nullptr, false);
  engine::ObjectBuilder builder(world, library(), ctx);
  engine::GameObject* go = builder.create(*root, holder->transform(), "Fuzz");
  if (go == nullptr) return;
  builder.loadFields(engine::ObjectScope::ofTemplate(*go));
  world.instantiate(*go, &holder->transform());
  engine::dumpObjectText(*go);
}

// Needs both a registered kind and a "fields" member; otherwise the input is skipped.
void asDefinition(const engine::Json& doc, engine::LoadContext& ctx) {
  const auto* type = engine::DefinitionRegistry::instance().find(engine::ContentFile::kindOf(doc));
  auto fields = doc.find("fields");
  if (type == nullptr || fields == doc.end()) return;
  std::shared_ptr<engine::DefinitionAsset> asset = type->create();
  type->load(*asset, *fields, ctx);
  // The dump's result is unused; the call is there to exercise the dumping code on the loaded
  // asset.
  engine::dumpDefinition(*asset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LoadContext ctx(&library(), "fuzz.json");
  const std::optional<engine::Json> doc = engine::ContentFile::parse(text, ctx);
  if (!doc) return 0;
  // A new world for each input, so objects from one input cannot affect the next. The same
  // document then goes through all three readers, which share one load context.
  engine::World world{engine::World::Storage{}};
  engine::SceneManager::buildDocument(world, library(), *doc, ctx, false);
  asTemplate(world, *doc, ctx);
  asDefinition(*doc, ctx);
  return 0;
}
