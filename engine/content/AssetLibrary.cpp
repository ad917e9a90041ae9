/*
 * Loads definitions, templates and texts by resource path and remembers the outcome in maps. A
 * definition goes from the store through ContentFile to the type registered for its kind; a
 * template is built by ObjectBuilder into a private world. Both are entered in their map before
 * their contents are read, so that a load which comes back to the same path is recognised. The
 * maps are used without a lock, so a library must not be used from two threads at once.
 */
#include "engine/content/AssetLibrary.h"

#include "engine/content/ContentFile.h"
#include "engine/content/DefinitionRegistry.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/ObjectScope.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A function-local static is built on the first call, so it is ready even for code that runs
// during static initialisation.
std::shared_ptr<AssetLibrary>& currentLibrary() {
  static std::shared_ptr<AssetLibrary> library;
  return library;
}

std::string lastSegment(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const std::vector<std::string_view> kDefinitionKeys = {"kind", "fields"};
const std::vector<std::string_view> kTemplateKeys = {"kind", "root"};

}  // namespace

AssetLibrary::AssetLibrary(ResourceStore store) : store_(std::move(store)) {}

// Definitions can hold shared pointers to each other, so destroying the map alone would leave
// cycles alive. Null entries are remembered failures. An asset that is still held elsewhere loses
// its loaded references too.
AssetLibrary::~AssetLibrary() {
  for (auto& [path, asset] : definitions_) {
    if (!asset) continue;
    DefinitionAsset& a = *asset;
    // typeid on a reference to a polymorphic object gives the derived type, which is the one the
    // registry is keyed by.
    const DefinitionType* type = DefinitionRegistry::instance().find(typeid(a));
    if (type != nullptr && type->release) type->release(a);
  }
}

AssetLibrary& AssetLibrary::current() {
  auto& library = currentLibrary();
  if (!library)
    library = std::make_shared<AssetLibrary>(ResourceStore(ResourceStore::defaultRoot()));
  return *library;
}

// A reference obtained from current() stays valid after this only while someone keeps the returned
// pointer.
std::shared_ptr<AssetLibrary> AssetLibrary::setCurrent(std::shared_ptr<AssetLibrary> library) {
  std::shared_ptr<AssetLibrary> previous = std::move(currentLibrary());
  currentLibrary() = std::move(library);
  return previous;
}

World& AssetLibrary::templateWorld() {
  if (!templateWorld_) {
    templateWorld_ = std::make_unique<World>(World::Storage{});
    // Templates hang below an inactive holder, so that no hook of theirs ever runs.
    templateHolder_ = templateWorld_->createObject("Templates", nullptr, false);
  }
  return *templateWorld_;
}

// ---------------------------------------------------------------- definitions

std::shared_ptr<DefinitionAsset> AssetLibrary::definition(std::string_view path) {
  const auto clean = ResourceStore::normalise(path);
  if (!clean || clean->empty()) return nullptr;
  // The stored pointer may be null: a path that failed or had no file is not tried again.
  if (auto it = definitions_.find(*clean); it != definitions_.end()) return it->second;
  const auto file = store_.find(*clean, ResourceKind::Definition);
  auto& slot = definitions_[*clean];  // a failure is remembered, so that it is reported once
  if (!file) return nullptr;
  LoadContext ctx(this, store_.displayName(*file));
  const std::optional<Json> doc = ContentFile::read(*file, ctx);
  if (!doc) return nullptr;
  const std::string kind = ContentFile::kindOf(*doc);
  const DefinitionType* type = DefinitionRegistry::instance().find(kind);
  if (type == nullptr) {
    ctx.atKey("kind", [&] {
      ctx.fail(kind.empty() ? std::string("missing definition kind")
                            : "unknown definition kind \"" + kind + "\"");
    });
    return nullptr;
  }
  std::shared_ptr<DefinitionAsset> asset = type->create();
  asset->name_ = lastSegment(*clean);
  asset->path_ = *clean;
  slot = asset;  // before the fields, so that references back to this asset find it
  fields::reportUnknownKeys(*doc, kDefinitionKeys, ctx);
  // Without "fields" the asset keeps its type's defaults. A fault inside the fields does not undo
  // the load: the asset stays cached and is returned.
  if (auto it = doc->find("fields"); it != doc->end()) {
    ctx.atKey("fields", [&] { type->load(*asset, *it, ctx); });
  }
  return asset;
}

std::vector<std::shared_ptr<DefinitionAsset>> AssetLibrary::definitions(std::string_view folder) {
  // Only paths are cached here, under the folder name exactly as given; the assets come from
  // definition().
  auto listed = folders_.find(folder);
  if (listed == folders_.end()) {
    std::vector<std::string> paths;
    for (const ResourceEntry& e : store_.list(folder, ResourceKind::Definition)) {
      paths.push_back(e.path);
    }
    listed = folders_.emplace(std::string(folder), std::move(paths)).first;
  }
  std::vector<std::shared_ptr<DefinitionAsset>> out;
  for (const std::string& path : listed->second) {
    // Paths whose definition failed to load are left out, so the result can be shorter than the
    // listing.
    if (auto d = definition(path)) out.push_back(std::move(d));
  }
  return out;
}

// ---------------------------------------------------------------- templates

AssetLibrary::TemplateLookup AssetLibrary::findTemplate(std::string_view path) {
  const auto clean = ResourceStore::normalise(path);
  if (!clean || clean->empty()) return {};
  // Must come before the map lookup: a template being loaded has its slot marked failed, and would
  // otherwise be answered as Broken instead of Cycle.
  if (loadingTemplates_.count(*clean) != 0) return {nullptr, TemplateState::Cycle};
  if (auto it = templates_.find(*clean); it != templates_.end()) {
    if (it->second.failed) return {nullptr, TemplateState::Broken};
    // When the Ref no longer yields an object, control falls through and the template is loaded
    // again.
    if (GameObject* go = it->second.object.get()) return {go, TemplateState::Ready};
  }
  return loadTemplate(*clean);
}

AssetLibrary::TemplateLookup AssetLibrary::loadTemplate(const std::string& path) {
  const auto file = store_.find(path, ResourceKind::Template);
  // No slot is made for a missing file, so the next lookup asks the store again.
  if (!file) return {};
  // The reference survives nested loads that add templates, because std::map does not move its
  // nodes.
  TemplateSlot& slot = templates_[path];
  // Set in advance, so that each early return below leaves the template remembered as broken.
  slot.failed = true;
  LoadContext ctx(this, store_.displayName(*file));
  const std::optional<Json> doc = ContentFile::read(*file, ctx);
  if (!doc || !ContentFile::expectKind(*doc, ContentFile::kTemplate, ctx)) {
    return {nullptr, TemplateState::Broken};
  }
  fields::reportUnknownKeys(*doc, kTemplateKeys, ctx);
  auto root = doc->find("root");
  if (root == doc->end()) {
    ctx.fail("missing member \"root\"");
    return {nullptr, TemplateState::Broken};
  }
  // Needed before templateHolder_ is used, since this call creates the holder along with the
  // world.
  World& world = templateWorld();
  // If A contains B and B contains A, the inner lookup of A finds it in this set and gets Cycle
  // instead of recursing without end.
  loadingTemplates_.insert(path);
  ObjectBuilder builder(world, *this, ctx);
  GameObject* go = nullptr;
  ctx.atKey("root",
            [&] { go = builder.create(*root, templateHolder_->transform(), lastSegment(path)); });
  // Fields are read after create() has returned the root, but before the path leaves the loading
  // set, so lookups of this path from either step are answered with Cycle.
  if (go != nullptr) builder.loadFields(ObjectScope::ofTemplate(*go));
  loadingTemplates_.erase(path);
  slot.object = go;
  slot.failed = go == nullptr;
  return {go, go == nullptr ? TemplateState::Broken : TemplateState::Ready};
}

GameObject* AssetLibrary::templateObject(std::string_view path) {
  return findTemplate(path).object;
}

std::vector<GameObject*> AssetLibrary::templates(std::string_view folder) {
  std::vector<GameObject*> out;
  // Unlike definitions(), this lists the folder on every call; only the templates themselves are
  // cached.
  for (const ResourceEntry& e : store_.list(folder, ResourceKind::Template)) {
    if (GameObject* go = templateObject(e.path)) out.push_back(go);
  }
  return out;
}

// ---------------------------------------------------------------- texts

std::shared_ptr<const std::string> AssetLibrary::text(std::string_view path) {
  const auto clean = ResourceStore::normalise(path);
  if (!clean || clean->empty()) return nullptr;
  if (auto it = texts_.find(*clean); it != texts_.end()) return it->second;
  std::shared_ptr<const std::string> out;
  if (const auto file = store_.find(*clean, ResourceKind::Text)) {
    if (auto content = ResourceStore::readFile(*file)) {
      out = std::make_shared<const std::string>(std::move(*content));
    }
  }
  // Null is stored as well, so a missing or unreadable text is not read again.
  texts_[*clean] = out;
  return out;
}

}  // namespace engine
