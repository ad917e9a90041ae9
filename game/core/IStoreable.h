#pragma once

#include "game/persistence/StoreDataClass.h"

namespace pondaro {

// The save contract of everything kept between runs.
class IStoreable {
 public:
  virtual ~IStoreable() = default;
  // The object's state as a record.
  virtual StoreDataClass ReturnData() = 0;
  // Restores the state from a record made by ReturnData.
  virtual void SetData(const StoreDataClass& storeData) = 0;
  // Brings the state up to date after the reload period.
  virtual void callUpdate() = 0;
};

}  // namespace pondaro
