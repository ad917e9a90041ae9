/*
 * A small component whose operations are registered by name for authored calls; increment() goes
 * through add(), so both change the count and log it in one place.
 */
#include "engine/content/samples/SampleCounter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace engine::samples {

void SampleCounter::increment() { add(step); }

void SampleCounter::add(int amount) {
  count += amount;
  log::info("sample counter: " + std::to_string(count));
}

void SampleCounter::say(const std::string& text) { log::info("sample counter says " + text); }

void SampleCounter::toggle(GameObject* object) {
  GameObject* target = object != nullptr ? object : shown.get();
  // Flips the object's own flag, not its effective state under its parents. With neither an
  // argument nor `shown`, nothing happens.
  if (target != nullptr) target->setActive(!target->activeSelf());
}

ENGINE_REGISTER_COMPONENT(SampleCounter, "SampleCounter") {
  b.op("Increment", &SampleCounter::increment);
  b.op("Add", &SampleCounter::add);
  b.op("Say", &SampleCounter::say);
  b.op("Toggle", &SampleCounter::toggle);
}

}  // namespace engine::samples
