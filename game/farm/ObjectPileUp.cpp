#include "game/farm/ObjectPileUp.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace pondaro {

void ObjectPileUp::UnpileAll() { engine::log::info("ObjectPileUp.UnpileAll"); }

ENGINE_REGISTER_COMPONENT(ObjectPileUp, "ObjectPileUp") {
  b.op("UnpileAll", &ObjectPileUp::UnpileAll);
}

}  // namespace pondaro
