#pragma once

#include <vector>

#include "game/persistence/StoreDataClass.h"

namespace pondaro {

// One holder's document: a record per saved object, in the order the objects were found.
struct StoreDatasClass {
  std::vector<StoreDataClass> datas;

  template <class V>
  void fields(V& v) {
    v("datas", datas);
  }
};

}  // namespace pondaro
