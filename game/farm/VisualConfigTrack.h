#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/farm/VisualConfigList.h"

namespace pondaro {

// A plain holder of configurations kept beside a character while its looks are authored.
class VisualConfigTrack : public engine::Component {
 public:
  std::vector<engine::AssetRef<VisualConfigList>> configs;

  template <class V>
  void fields(V& v) {
    v("configs", configs);
  }
};

}  // namespace pondaro
