/*
 * Names an object by its path inside the dumped scope, or else from the hierarchy's root.
 */
#include "engine/content/DumpContext.h"

#include "engine/content/ObjectScope.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::string DumpContext::pathOf(const GameObject& object) const {
  if (scope_ != nullptr) {
    std::string inside = scope_->pathOf(object);
    if (!inside.empty()) return inside;
  }
  std::string path;
  // Walks upwards, prepending names: "/Hand" becomes "/Arm/Hand".
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    path.insert(0, "/" + t->gameObject().name());
  }
  return path;
}

}  // namespace engine
