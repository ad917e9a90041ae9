/*
 * Loads scene files into a world. install() hooks build() into the world's scene loading; build()
 * finds and parses the file, and buildDocument() makes the objects. That last step has a fixed
 * order: create all roots, drop the holder, load the fields, then activate. Faults are reported
 * through the LoadContext, which also tracks the place in the document.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentFile.h"
#include "engine/content/FieldRead.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/ObjectScope.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// "kind" is checked separately but must be listed here, or it would be reported as unknown.
const std::vector<std::string_view> kSceneKeys = {"kind", "objects"};
}

void SceneManager::install(World& world, std::shared_ptr<AssetLibrary> library) {
  // The lambda owns a share of the library, keeping it alive as long as the world holds the
  // source.
  world.setSceneSource([library](World& w, const std::string& name) {
    return build(w, library ? *library : AssetLibrary::current(), name);
  });
}

bool SceneManager::build(World& world, AssetLibrary& library, const std::string& name) {
  const auto file = library.store().find(std::string(kFolder) + "/" + name, ResourceKind::Template);
  if (!file) {
    log::error("no scene \"" + name + "\" in " + library.store().root().string());
    return false;
  }
  LoadContext ctx(&library, library.store().displayName(*file));
  const std::optional<Json> doc = ContentFile::read(*file, ctx);
  if (!doc) return false;
  buildDocument(world, library, *doc, ctx, true);
  return true;
}

std::vector<GameObject*> SceneManager::buildDocument(World& world, AssetLibrary& library,
                                                     const Json& document, LoadContext& ctx,
                                                     bool activate) {
  std::vector<GameObject*> roots;
  if (!ContentFile::expectKind(document, ContentFile::kScene, ctx)) return roots;
  fields::reportUnknownKeys(document, kSceneKeys, ctx);
  auto objects = document.find("objects");
  if (objects == document.end()) {
    ctx.fail("missing member \"objects\"");
    return roots;
  }
  // Each root is built below an inactive holder, then moved to the top switched off, so that
  // nothing runs before the whole file is loaded.
  GameObject* holder = world.createObject("Loading", nullptr, false);
  ObjectBuilder builder(world, library, ctx);
  std::vector<bool> active;
  ctx.atKey("objects", [&] {
    if (!fields::expectArray(*objects, ctx)) return;
    for (size_t i = 0; i < objects->size(); ++i) {
      ctx.atIndex(i, [&] {
        bool on = true;
        // Both lists grow together, so active[i] belongs to roots[i] even when an entry yields no
        // object.
        if (GameObject* go = builder.createRoot((*objects)[i], holder->transform(), on)) {
          roots.push_back(go);
          active.push_back(on);
        }
      });
    }
  });
  // createRoot() has already moved the roots out, so they do not go down with the holder.
  world.destroyImmediate(holder);
  // Must follow the whole loop, since a field may refer to a root that comes later in the file.
  // The builder keeps pointers into the document until then.
  builder.loadFields(ObjectScope::ofScene(roots));
  if (!activate) return roots;
  // A creation hook may destroy other roots; handles tell.
  const std::vector<Ref<GameObject>> handles(roots.begin(), roots.end());
  for (size_t i = 0; i < handles.size(); ++i) {
    if (GameObject* go = handles[i].get(); go != nullptr && active[i]) go->setActive(true);
  }
  // Rebuilt from the handles, so the caller gets no pointer to a root destroyed during activation.
  roots.clear();
  for (const Ref<GameObject>& r : handles) {
    if (GameObject* go = r.get()) roots.push_back(go);
  }
  return roots;
}

}  // namespace engine
