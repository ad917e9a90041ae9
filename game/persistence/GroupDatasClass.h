#pragma once

#include <vector>

#include "game/persistence/StoreDatasClass.h"

namespace pondaro {

// Several holder documents in one record.
struct GroupDatasClass {
  std::vector<StoreDatasClass> dataPacks;

  template <class V>
  void fields(V& v) {
    v("dataPacks", dataPacks);
  }
};

}  // namespace pondaro
