#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/json/JsonNode.h"

namespace engine {

class AssetLibrary;
class Component;
class GameObject;
class ObjectScope;
class Transform;
class World;
struct ComponentCodec;
struct ComponentType;

// Builds objects from the object entries of a scene or template file, in two passes: create()
// makes every object and component (template instances included), then loadFields() sets the
// fields, when every object that a reference may name exists.
//
// An entry: {"name", "tag", "layer", "active", "transform": {"position", "angle", "scale"},
//            "components": [{"type", "enabled", "fields": {...}}], "children": [...]}
// or an instance: {"template": "Prefabs/Crate", the same keys as overrides of the instance's root
//            (a component of a type it has is changed, another is added; "add": true adds one
//            more), and "overrides": {"Lid": {...}, "Lid/Knob": {...}} for objects inside it}.
class ObjectBuilder {
 public:
  ObjectBuilder(World& world, AssetLibrary& library, LoadContext& ctx);

  // Objects are always built under a parent, so that nothing runs before the whole file is
  // loaded; the caller moves them out once loadFields() is done.
  GameObject* create(const Json& entry, Transform& parent, std::string_view defaultName);
  // A root of the world, made below the holder and moved to the top switched off; `active` is
  // what it should be once the file is loaded.
  GameObject* createRoot(const Json& entry, Transform& holder, bool& active);
  void loadFields(const ObjectScope& scope);

 private:
  struct PendingFields {
    const Json* fields;
    Component* component;
    const ComponentCodec* codec;
    std::string path;
  };

  GameObject* createPlain(const Json& entry, Transform& parent, std::string_view defaultName);
  GameObject* createInstance(const Json& entry, Transform& parent);
  void apply(const Json& entry, GameObject& go, bool changesCopy);
  void applyTransform(const Json& transform, GameObject& go);
  void applyComponents(const Json& list, GameObject& go, bool changesCopy);
  void applyComponent(const Json& entry, GameObject& go, bool changesCopy);
  void applyChildren(const Json& list, GameObject& go);
  void applyOverrides(const Json& overrides, GameObject& instance);

  World& world_;
  AssetLibrary& library_;
  LoadContext& ctx_;
  std::vector<PendingFields> pending_;
};

}  // namespace engine
