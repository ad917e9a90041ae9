/*
 * Keeps the one journal behind all Recorders and registers the component with its two operations,
 * "Ping" and "Add", under their names.
 */
#include "Recorder.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace scene_test {

std::vector<std::string>& Recorder::journal() {
  static std::vector<std::string> j;
  return j;
}

void Recorder::note(const std::string& hook) {
  journal().push_back(gameObject().name() + "." + hook);
}

ENGINE_REGISTER_COMPONENT(Recorder, "Recorder") {
  b.op("Ping", &Recorder::Ping).op("Add", &Recorder::Add);
}

}  // namespace scene_test
