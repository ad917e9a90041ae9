/*
 * Logs a shelf's worth at start and registers selling as an operation.
 */
#include "engine/content/samples/SampleShelf.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace engine::samples {

int SampleShelf::worth() const {
  int sum = 0;
  for (const SampleStack& s : stacks) {
    // Stacks without an item count as nothing: 3 items of value 5 and an empty stack of 4 give 15.
    if (const SampleItem* item = s.item.get()) sum += item->value * s.count;
  }
  return sum;
}

void SampleShelf::sell(int count) {
  if (featured) featured->amount += count;
}

void SampleShelf::start() {
  log::info("sample shelf \"" + title + "\": " + std::to_string(stacks.size()) + " stacks worth " +
            std::to_string(worth()));
}

ENGINE_REGISTER_COMPONENT(SampleShelf, "SampleShelf") { b.op("Sell", &SampleShelf::sell); }

}  // namespace engine::samples
