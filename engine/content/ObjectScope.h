#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

// The objects of one scene or template file, which references by path resolve against. In a
// template a path starts below its root ("Pile", "Canvas/StorePopup") and "." is the root itself;
// in a scene the first name is one of the scene's root objects.
class ObjectScope {
 public:
  static ObjectScope ofTemplate(GameObject& root);
  static ObjectScope ofScene(std::vector<GameObject*> roots);

  GameObject* resolve(std::string_view path) const;
  // The path that resolves to the object, or empty when it lies outside the scope.
  std::string pathOf(const GameObject& object) const;

 private:
  GameObject* rootNamed(std::string_view name) const;

  std::vector<GameObject*> roots_;
  bool belowRoot_ = false;
  // A scene's roots by name (the first of each name), made at the first lookup.
  mutable std::unordered_map<std::string_view, GameObject*> byName_;
};

}  // namespace engine
