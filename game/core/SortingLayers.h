#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace pondaro {

// Declares the scene's sorting layers, back to front, before anything of the scene is drawn.
class SortingLayers : public engine::Component {
 public:
  // Another name drawn as one of the layers (the farm's depth-sorted layer has two names).
  struct Alias {
    std::string name;
    std::string sameAs;
    template <class V>
    void fields(V& v) {
      v("name", name);
      v("sameAs", sameAs);
    }
  };

  std::vector<std::string> layers;
  std::vector<Alias> aliases;

  template <class V>
  void fields(V& v) {
    v("layers", layers);
    v("aliases", aliases);
  }

 protected:
  void awake() override;
};

}  // namespace pondaro
