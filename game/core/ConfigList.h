#pragma once

#include <vector>

#include "game/core/ObjConfig.h"

namespace pondaro {

// One stage of an upgradable building: its cost and how its parts look.
struct ConfigList {
  int cost = 0;
  bool purchase = false;
  std::vector<ObjConfig> config;

  template <class V>
  void fields(V& v) {
    v("cost", cost);
    v("purchase", purchase);
    v("config", config);
  }
};

}  // namespace pondaro
