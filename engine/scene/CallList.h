#pragma once

#include <string>
#include <vector>

#include "engine/scene/CallArg.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

// One authored call: an operation of a component on a target object, with an optional argument.
struct CallTarget {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string operation;
  CallArg argument;
};

// What a button's click or an authored event fires, in order. Calls whose target is gone, or whose
// component or operation does not exist, are skipped with a warning.
struct CallList {
  std::vector<CallTarget> calls;

  void invoke() const;
  bool empty() const { return calls.empty(); }
};

void remapRefs(CallTarget& call, const ObjectRemap& remap);
void remapRefs(CallList& list, const ObjectRemap& remap);

}  // namespace engine
