#include "game/farm/VisualConfigSwaper.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void VisualConfigSwaper::start() {
  vis = getComponent<MultiVisualConfig>();
  Swap();
  // A rate of zero would repeat every frame; a showcase cycles no faster than that anyway.
  if (time > 0) invokeRepeating("Swap", time, time);
}

void VisualConfigSwaper::Swap() {
  if (MultiVisualConfig* v = vis.get()) v->PrevNext(1);
}

ENGINE_REGISTER_COMPONENT(VisualConfigSwaper, "VisualConfigSwaper") {
  b.op("Swap", &VisualConfigSwaper::Swap);
}

}  // namespace pondaro
