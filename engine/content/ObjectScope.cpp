/*
 * Translates between objects and the slash-separated paths that name them within one file. Both
 * factories fill the same list of roots; belowRoot_ decides whether a path leaves out the root's
 * name, and resolve() and pathOf() must agree on that.
 */
#include "engine/content/ObjectScope.h"

#include "engine/scene/GameObject.h"

namespace engine {

ObjectScope ObjectScope::ofTemplate(GameObject& root) {
  ObjectScope s;
  s.roots_.push_back(&root);
  s.belowRoot_ = true;
  return s;
}

ObjectScope ObjectScope::ofScene(std::vector<GameObject*> roots) {
  ObjectScope s;
  s.roots_ = std::move(roots);
  return s;
}

GameObject* ObjectScope::resolve(std::string_view path) const {
  if (path.empty() || path.front() == '/' || path.back() == '/') return nullptr;
  if (belowRoot_) {
    GameObject* root = roots_.front();
    if (path == ".") return root;
    Transform* t = root->transform().find(path);
    return t == nullptr ? nullptr : &t->gameObject();
  }
  const size_t slash = path.find('/');
  GameObject* root = rootNamed(path.substr(0, slash));
  // A path without a slash names the root itself, so there is nothing further to search.
  if (root == nullptr || slash == std::string_view::npos) return root;
  Transform* t = root->transform().find(path.substr(slash + 1));
  return t == nullptr ? nullptr : &t->gameObject();
}

GameObject* ObjectScope::rootNamed(std::string_view name) const {
  // Names do not change while a file's references are resolved.
  if (byName_.empty()) {
    // try_emplace keeps the entry already there, so the first of several roots with one name wins.
    for (GameObject* root : roots_) byName_.try_emplace(root->name(), root);
  }
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Climbs the parents until it meets a root of the scope, then joins the names backwards. For Knob
// in Lid under the root Crate, the chain is Knob, Lid: a template gives "Lid/Knob", a scene
// "Crate/Lid/Knob".
std::string ObjectScope::pathOf(const GameObject& object) const {
  std::vector<const GameObject*> chain;  // the object first, up to a root of the scope
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const GameObject* go = &t->gameObject();
    bool isRoot = false;
    for (const GameObject* root : roots_) isRoot = isRoot || root == go;
    if (!isRoot) {
      chain.push_back(go);
      continue;
    }
    if (!belowRoot_) chain.push_back(go);
    if (chain.empty()) return ".";
    std::string path;
    for (size_t i = chain.size(); i-- > 0;) {
      if (!path.empty()) path += '/';
      path += chain[i]->name();
    }
    return path;
  }
  return {};
}

}  // namespace engine
