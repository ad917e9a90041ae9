#pragma once

#include "engine/content/Definition.h"

namespace pondaro {

// A definition asset kind without fields.
class SpawnGroupClass : public engine::Definition<SpawnGroupClass> {
 public:
  template <class V>
  void fields(V&) {}
};

}  // namespace pondaro
