#pragma once

#include <string>

namespace engine {

class GameObject;
class ObjectScope;

// What a dump of fields writes references against: paths inside the dumped tree, or "/" and the
// whole hierarchy path for an object outside it.
class DumpContext {
 public:
  explicit DumpContext(const ObjectScope* scope = nullptr) : scope_(scope) {}
  std::string pathOf(const GameObject& object) const;

 private:
  const ObjectScope* scope_;
};

}  // namespace engine
