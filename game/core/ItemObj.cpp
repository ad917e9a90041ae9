/*
 * Turns an inventory item into a three-number save record and back.
 */
#include "game/core/ItemObj.h"

#include <stdexcept>

#include "engine/content/DefinitionRegistry.h"

namespace pondaro {

StoreDataClass ItemObj::ReturnData() {
  StoreDataClass data;
  data.i = {id, amount, unlock ? 0 : 1};
  return data;
}

void ItemObj::SetData(const StoreDataClass& storeData) {
  // A record that is too short changes nothing, so no item is left half restored.
  if (storeData.i.size() < 3) return;
  id = storeData.i[0];
  amount = storeData.i[1];
  unlock = storeData.i[2] == 0;
}

void ItemObj::callUpdate() { throw std::logic_error("ItemObj::callUpdate: not implemented"); }

ENGINE_REGISTER_DEFINITION(ItemObj, "ItemObj");

}  // namespace pondaro
