#pragma once

#include "sdk/core/LudexContents.h"

namespace ludex {

// Answer to a session stop: the duration in seconds the service accepted.
struct SessionStopContents : LudexContents {
  float duration = 0;

  template <class V>
  void fields(V& v) {
    LudexContents::fields(v);
    v("duration", duration);
  }
};

}  // namespace ludex
