#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonNode.h"

namespace engine {

class AssetLibrary;
class GameObject;
class LoadContext;
class World;

// Scenes are files "Scenes/<name>.json": {"kind": "Scene", "objects": [object entries]}.
class SceneManager {
 public:
  static constexpr const char* kFolder = "Scenes";

  // Makes World::loadScene and reloadScene build scenes from the library (the run's library when
  // none is given, looked up at each load).
  static void install(World& world, std::shared_ptr<AssetLibrary> library = nullptr);

  // Builds the named scene into the world. Every object is created with its fields first; then
  // the roots are activated in file order, which runs their creation hooks; first-active hooks
  // follow in the next frame. False when the file is missing or unreadable; faults inside it are
  // reported and the rest of the scene is built.
  static bool build(World& world, AssetLibrary& library, const std::string& name);

  // Builds a scene document. Without activation the roots stay switched off, so that nothing
  // of theirs runs (used to check content).
  static std::vector<GameObject*> buildDocument(World& world, AssetLibrary& library,
                                                const Json& document, LoadContext& ctx,
                                                bool activate);
};

}  // namespace engine
