/*
 * Turns live objects back into JSON shaped like content file entries. Each public function sets up
 * the context for references and then leaves the fields to the codec or definition type found in a
 * registry. For objects, one scope is made at the root and handed down through the dumpTree()
 * recursion, so a reference deep in the tree is still written relative to that root.
 */
#include "engine/content/ObjectDump.h"

#include "engine/content/DefinitionRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/ObjectScope.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

Json dumpTree(const GameObject& go, const DumpContext& ctx) {
  Json e = Json::object();
  e["name"] = go.name();
  e["tag"] = go.tag();
  e["layer"] = go.layer();
  e["active"] = go.activeSelf();
  Json& t = e["transform"];
  fields::writeVec3(t["position"], go.transform().localPosition());
  t["angle"] = go.transform().localAngle();
  fields::writeVec3(t["scale"], go.transform().localScale());
  Json& components = e["components"] = Json::array();
  for (const auto& c : go.components()) {
    if (c->isDestroyed()) continue;
    // A component whose type is not registered still gets an entry, with type "?" and no "fields",
    // so the dump shows that it is there.
    const ComponentType* type = ComponentRegistry::instance().typeOf(*c);
    Json entry = Json::object();
    entry["type"] = type == nullptr ? std::string("?") : type->name;
    entry["enabled"] = c->enabled();
    const ComponentCodec* codec = type == nullptr ? nullptr : fieldCodecOf(*type);
    if (codec != nullptr) codec->dump(*c, entry["fields"], ctx);
    components.push_back(std::move(entry));
  }
  Json& children = e["children"] = Json::array();
  for (const Transform* child : go.transform().children()) {
    children.push_back(dumpTree(child->gameObject(), ctx));
  }
  return e;
}

}  // namespace

Json dumpObject(const GameObject& root) {
  // The cast only satisfies ofTemplate(), which stores the pointer. The context holds the scope's
  // address, so the scope has to outlive the dump.
  const ObjectScope scope = ObjectScope::ofTemplate(const_cast<GameObject&>(root));
  return dumpTree(root, DumpContext(&scope));
}

Json dumpComponentFields(const Component& component, const GameObject& root) {
  const ObjectScope scope = ObjectScope::ofTemplate(const_cast<GameObject&>(root));
  const ComponentType* type = ComponentRegistry::instance().typeOf(component);
  const ComponentCodec* codec = type == nullptr ? nullptr : fieldCodecOf(*type);
  Json out = Json::object();
  if (codec != nullptr) codec->dump(component, out, DumpContext(&scope));
  return out;
}

Json dumpDefinition(const DefinitionAsset& asset) {
  Json out = Json::object();
  out["kind"] = asset.kind();
  // A definition has no object tree, so its context carries no scope. An unregistered type yields
  // just "kind".
  const DefinitionType* type = DefinitionRegistry::instance().find(typeid(asset));
  if (type != nullptr) type->dump(asset, out["fields"], DumpContext());
  return out;
}

std::string dumpObjectText(const GameObject& root) {
  return dumpJson(dumpObject(root), JsonStyle{2, false});
}

}  // namespace engine
