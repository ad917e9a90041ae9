/*
 * Builds game objects from JSON entries in two passes. create() makes an object, plain or copied
 * from a template, then applies its name, transform, components and children, recursing through
 * the children, while each component's "fields" value is only queued in pending_. loadFields()
 * then reads the queue with a scope set, so that a field can refer to an object that comes later
 * in the file. The queue holds raw pointers to the JSON and to the components, so both must stay
 * alive until loadFields() has run.
 */
#include "engine/content/ObjectBuilder.h"

#include "engine/content/AssetLibrary.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/FieldRead.h"
#include "engine/content/ObjectScope.h"
#include "engine/json/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Also used for the entries of "overrides", where "template" and a nested "overrides" are
// therefore reported as unknown.
const std::vector<std::string_view> kObjectKeys = {"name",      "tag",        "layer",   "active",
                                                   "transform", "components", "children"};
const std::vector<std::string_view> kInstanceKeys = {"template",   "name",     "tag",
                                                     "layer",      "active",   "transform",
                                                     "components", "children", "overrides"};
const std::vector<std::string_view> kComponentKeys = {"type", "enabled", "fields", "add"};
const std::vector<std::string_view> kTransformKeys = {"position", "angle", "scale"};

// "Props/Crate" gives "Crate", and a path without a slash is returned whole.
std::string lastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An absent member is no fault, and `use` runs only for an accepted value. Reading starts from a
// default value, not from the object's current one, so this does not suit kinds that can be given
// in part, such as Vec3.
template <class T, class F>
void readMember(const Json& entry, std::string_view key, LoadContext& ctx, F&& use) {
  const Json* v = node::find(entry, key);
  if (v == nullptr) return;
  ctx.atKey(key, [&] {
    T value{};
    if (fields::readValue(*v, value, ctx)) use(value);
  });
}

Component* firstOfType(GameObject& go, const ComponentType* type) {
  for (const auto& c : go.components()) {
    if (!c->isDestroyed() && ComponentRegistry::instance().typeOf(*c) == type) return c.get();
  }
  return nullptr;
}

}  // namespace

ObjectBuilder::ObjectBuilder(World& world, AssetLibrary& library, LoadContext& ctx)
    : world_(world), library_(library), ctx_(ctx) {}

// The mere presence of "template" selects an instance, even if its value turns out to be faulty.
// defaultName reaches only plain objects.
GameObject* ObjectBuilder::create(const Json& entry, Transform& parent,
                                  std::string_view defaultName) {
  if (!fields::expectObject(entry, ctx_)) return nullptr;
  if (node::find(entry, "template") != nullptr) return createInstance(entry, parent);
  return createPlain(entry, parent, defaultName);
}

// Returns the object inactive and without a parent, and passes its authored active state out
// through `active` for the caller to apply. On failure `active` is left untouched.
GameObject* ObjectBuilder::createRoot(const Json& entry, Transform& holder, bool& active) {
  GameObject* go = create(entry, holder, "GameObject");
  if (go == nullptr) return nullptr;
  active = go->activeSelf();
  // Deactivated before it leaves the holder, so that it does not become an active root in between;
  // the state has to be read first.
  go->setActive(false);
  go->transform().setParent(nullptr, false);
  return go;
}

GameObject* ObjectBuilder::createPlain(const Json& entry, Transform& parent,
                                       std::string_view defaultName) {
  fields::reportUnknownKeys(entry, kObjectKeys, ctx_);
  GameObject* go = world_.createObject(std::string(defaultName), &parent, true);
  apply(entry, *go, false);
  return go;
}

GameObject* ObjectBuilder::createInstance(const Json& entry, Transform& parent) {
  fields::reportUnknownKeys(entry, kInstanceKeys, ctx_);
  // create() has already checked that "template" is present, which this dereference relies on.
  const Json& pathValue = *node::find(entry, "template");
  const std::string path = node::text(pathValue) != nullptr ? *node::text(pathValue) : "";
  GameObject* go = nullptr;
  ctx_.atKey("template", [&] {
    if (path.empty()) {
      fields::wrongKind(pathValue, "a template path", ctx_);
      return;
    }
    const AssetLibrary::TemplateLookup found = library_.findTemplate(path);
    switch (found.state) {
      case AssetLibrary::TemplateState::Ready:
        go = world_.instantiate(*found.object, &parent);
        // The copy takes the template's own name, which a "name" in the entry replaces in apply()
        // below.
        go->setName(found.object->name());
        return;
      case AssetLibrary::TemplateState::Missing:
        ctx_.fail("no template \"" + path + "\"");
        break;
      case AssetLibrary::TemplateState::Cycle:
        ctx_.fail("template \"" + path + "\" instantiates itself");
        break;
      case AssetLibrary::TemplateState::Broken:
        ctx_.fail("template \"" + path + "\" could not be loaded");
        break;
    }
  });
  // The object is still created, so that paths into the file keep resolving.
  if (go == nullptr)
    go = world_.createObject(path.empty() ? "GameObject" : lastSegment(path), &parent, true);
  apply(entry, *go, true);
  // Overrides come last, so they can address children the entry has just added. Their fields are
  // also queued behind the entry's own and win where both set the same one.
  if (const Json* overrides = node::find(entry, "overrides")) {
    ctx_.atKey("overrides", [&] { applyOverrides(*overrides, *go); });
  }
  return go;
}

// changesCopy says that the object came with components from a template, which entries may then
// edit. It is not passed on to "children", because those are new objects.
void ObjectBuilder::apply(const Json& entry, GameObject& go, bool changesCopy) {
  readMember<std::string>(entry, "name", ctx_, [&](const std::string& n) { go.setName(n); });
  readMember<std::string>(entry, "tag", ctx_, [&](const std::string& t) { go.setTag(t); });
  readMember<int>(entry, "layer", ctx_, [&](int layer) { go.setLayer(layer); });
  readMember<bool>(entry, "active", ctx_, [&](bool active) { go.setActive(active); });
  if (const Json* t = node::find(entry, "transform")) {
    ctx_.atKey("transform", [&] { applyTransform(*t, go); });
  }
  if (const Json* c = node::find(entry, "components")) {
    ctx_.atKey("components", [&] { applyComponents(*c, go, changesCopy); });
  }
  if (const Json* c = node::find(entry, "children")) {
    ctx_.atKey("children", [&] { applyChildren(*c, go); });
  }
}

void ObjectBuilder::applyTransform(const Json& transform, GameObject& go) {
  if (!fields::expectObject(transform, ctx_)) return;
  fields::reportUnknownKeys(transform, kTransformKeys, ctx_);
  Transform& t = go.transform();
  if (const Json* p = node::find(transform, "position")) {
    // Starts from the current position instead of using readMember(), so that [3, 4] on a position
    // with z 5 gives (3, 4, 5). The scale below works the same way.
    Vec3 v = t.localPosition();
    ctx_.atKey("position", [&] {
      if (fields::readVec3(*p, v, ctx_)) t.setLocalPosition(v);
    });
  }
  readMember<float>(transform, "angle", ctx_, [&](float a) { t.setLocalAngle(a); });
  if (const Json* s = node::find(transform, "scale")) {
    Vec3 v = t.localScale();
    ctx_.atKey("scale", [&] {
      if (fields::readVec3(*s, v, ctx_)) t.setLocalScale(v);
    });
  }
}

void ObjectBuilder::applyComponents(const Json& list, GameObject& go, bool changesCopy) {
  if (!fields::expectArray(list, ctx_)) return;
  for (size_t i = 0; i < node::size(list); ++i) {
    ctx_.atIndex(i, [&] { applyComponent(node::at(list, i), go, changesCopy); });
  }
}

// Finds or adds the component and sets its enabled state at once, but leaves its fields to
// loadFields(). A fault in the type skips the whole entry.
void ObjectBuilder::applyComponent(const Json& entry, GameObject& go, bool changesCopy) {
  if (!fields::expectObject(entry, ctx_)) return;
  fields::reportUnknownKeys(entry, kComponentKeys, ctx_);
  std::string typeName;
  if (node::find(entry, "type") == nullptr) {
    ctx_.fail("missing member \"type\"");
    return;
  }
  readMember<std::string>(entry, "type", ctx_, [&](const std::string& t) { typeName = t; });
  if (typeName.empty()) return;
  ComponentType* type = ComponentRegistry::instance().find(typeName);
  // A registered type that has no create function is reported as unknown too.
  if (type == nullptr || !type->create) {
    ctx_.atKey("type", [&] { ctx_.fail("unknown component type \"" + typeName + "\""); });
    return;
  }
  bool add = false;
  readMember<bool>(entry, "add", ctx_, [&](bool a) { add = a; });
  // On a copy, an entry edits the first live component of its type, and "add": true puts another
  // one beside it. On a new object each entry adds a component, so two entries of one type give
  // two components.
  Component* c = changesCopy && !add ? firstOfType(go, type) : nullptr;
  if (c == nullptr) c = go.addComponent(type->create());
  readMember<bool>(entry, "enabled", ctx_, [&](bool e) { c->setEnabled(e); });
  const Json* fieldValues = node::find(entry, "fields");
  if (fieldValues == nullptr) return;
  const ComponentCodec* codec = fieldCodecOf(*type);
  ctx_.atKey("fields", [&] {
    if (codec == nullptr) {
      // A type without a codec still accepts an empty object; anything else, such as 3 or [], is a
      // fault.
      if (node::size(*fieldValues) > 0 || !node::isObject(*fieldValues)) {
        ctx_.fail(typeName + " has no fields");
      }
      return;
    }
    // The path is stored because the context will have left this place in the file by the time
    // loadFields() reads the values.
    pending_.push_back({fieldValues, c, codec, ctx_.path()});
  });
}

void ObjectBuilder::applyChildren(const Json& list, GameObject& go) {
  if (!fields::expectArray(list, ctx_)) return;
  for (size_t i = 0; i < node::size(list); ++i) {
    // A child that is not an object is reported and skipped, and its siblings are still built.
    ctx_.atIndex(i, [&] { create(node::at(list, i), go.transform(), "GameObject"); });
  }
}

// Keys are paths relative to the instance, with "." for the instance itself. A path that finds
// nothing is reported and the remaining overrides still apply.
void ObjectBuilder::applyOverrides(const Json& overrides, GameObject& instance) {
  if (!fields::expectObject(overrides, ctx_)) return;
  for (std::string_view path : node::keys(overrides)) {
    const Json& entry = *node::find(overrides, path);
    ctx_.atKey(path, [&] {
      GameObject* target = &instance;
      if (path != ".") {
        Transform* t = instance.transform().find(path);
        target = t == nullptr ? nullptr : &t->gameObject();
      }
      if (target == nullptr) {
        ctx_.fail("no object \"" + std::string(path) + "\" in the instance");
        return;
      }
      if (!fields::expectObject(entry, ctx_)) return;
      fields::reportUnknownKeys(entry, kObjectKeys, ctx_);
      // The targets belong to the instance, so component entries edit existing components unless
      // they ask to add.
      apply(entry, *target, true);
    });
  }
}

// Call this once the objects that `scope` resolves exist. The queue is worked through in order, so
// a later entry for the same component changes only the fields it names. The previous scope is put
// back at the end.
void ObjectBuilder::loadFields(const ObjectScope& scope) {
  const ObjectScope* previous = ctx_.scope();
  ctx_.setScope(&scope);
  for (const PendingFields& p : pending_) {
    // Restores the recorded path, so that a fault names the field's place in the file.
    ctx_.atPath(p.path, [&] { p.codec->load(*p.component, *p.fields, ctx_); });
  }
  // Without this, a second call would load the same values again through pointers that may no
  // longer be valid.
  pending_.clear();
  ctx_.setScope(previous);
}

}  // namespace engine
