/*
 * Runs the authored calls on click(), and start() can set up repeated clicks.
 */
#include "engine/content/samples/SampleButton.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine::samples {

void SampleButton::click() { onClick.invoke(); }

void SampleButton::start() {
  // The default of 0 sets up no repeat.
  if (clickEvery > 0) invokeRepeating("Click", clickEvery, clickEvery);
}

ENGINE_REGISTER_COMPONENT(SampleButton, "SampleButton") { b.op("Click", &SampleButton::click); }

}  // namespace engine::samples
