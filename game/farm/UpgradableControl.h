#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/ConfigList.h"

namespace pondaro {

// An upgradable building. This minimal version logs the upgrade request, until the buildings land.
class UpgradableControl : public engine::Component {
 public:
  // The current level (0 is broken) and one entry per level.
  int currentconfig = 0;
  std::vector<ConfigList> configs;

  template <class V>
  void fields(V& v) {
    v("currentconfig", currentconfig);
    v("configs", configs);
  }

  void Upgrade();
};

}  // namespace pondaro
