/*
 * Refuses the storage interface: each of the three operations throws std::logic_error, so a call
 * through IStoreable ends in an exception, never in data.
 */
#include "game/core/ObjConfig.h"

#include <stdexcept>

namespace pondaro {

StoreDataClass ObjConfig::ReturnData() {
  throw std::logic_error("ObjConfig::ReturnData: not implemented");
}

void ObjConfig::SetData(const StoreDataClass&) {
  throw std::logic_error("ObjConfig::SetData: not implemented");
}

void ObjConfig::callUpdate() { throw std::logic_error("ObjConfig::callUpdate: not implemented"); }

}  // namespace pondaro
