/*
 * Fires authored calls by looking up each component type and operation by name, then running the
 * operation on the target object. The remapRefs overloads redirect the references held in a list's
 * targets and arguments.
 */
#include "engine/scene/CallList.h"

#include "engine/util/Log.h"

namespace engine {

void CallList::invoke() const {
  const std::vector<CallTarget> snapshot = calls;  // a call may change the list
  for (const CallTarget& call : snapshot) {
    GameObject* go = call.target.get();
    if (go == nullptr) continue;
    ComponentType* type = ComponentRegistry::instance().find(call.component);
    const Operation* op = type == nullptr ? nullptr : type->operation(call.operation);
    if (op == nullptr) {
      log::warning("no operation " + call.component + "." + call.operation + " on \"" + go->name() +
                   "\"");
      continue;
    }
    // Only the first live component of that type is called. Leaving the loop at once matters, as
    // the operation may change the object's components.
    for (const auto& c : go->components()) {
      if (!c->isDestroyed() && ComponentRegistry::instance().typeOf(*c) == type) {
        (*op)(*c, call.argument);
        break;
      }
    }
  }
}

void remapRefs(CallTarget& call, const ObjectRemap& remap) {
  remapRefs(call.target, remap);
  // Other argument kinds hold no reference to redirect.
  if (auto* r = std::get_if<Ref<Object>>(&call.argument)) remapRefs(*r, remap);
}

void remapRefs(CallList& list, const ObjectRemap& remap) {
  for (CallTarget& c : list.calls) remapRefs(c, remap);
}

}  // namespace engine
