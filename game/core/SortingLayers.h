#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace pondaro {

// Declares the scene's sorting layers, back to front, before anything of the scene is drawn.
class SortingLayers : public engine::Component {
 public:
  std::vector<std::string> layers;

  template <class V>
  void fields(V& v) {
    v("layers", layers);
  }

 protected:
  void awake() override;
};

}  // namespace pondaro
