#pragma once

#include "sdk/core/InitializeContents.h"

namespace ludex {

// Answer of URL_SYNC: the members of the initialisation answer.
struct SyncContents : InitializeContents {};

}  // namespace ludex
