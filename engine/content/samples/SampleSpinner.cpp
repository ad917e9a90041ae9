/*
 * Steps an object's local angle and position by rate times frame time, so its pace doesn't depend
 * on the frame rate.
 */
#include "engine/content/samples/SampleSpinner.h"

#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine::samples {

void SampleSpinner::update() {
  if (!spinning) return;
  const float dt = Time::deltaTime();
  // At speed 90, a 0.02 second frame adds 1.8 degrees.
  transform().setLocalAngle(transform().localAngle() + speed * dt);
  transform().translate(drift * dt);
}

ENGINE_REGISTER_COMPONENT(SampleSpinner, "SampleSpinner") {
  b.op("Toggle", &SampleSpinner::toggle);
}

}  // namespace engine::samples
