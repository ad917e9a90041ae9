/*
 * Implements the test components' hooks, which record what happened in static state that tests
 * read afterwards, and registers components, their callable operations and the definitions under
 * the names content uses.
 */
#include "Probe.h"

#include "engine/content/DefinitionRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace content_test {

std::vector<std::string>& Probe::events() {
  // Built on the first call and kept until the program ends, so a test must clear it before it
  // compares events.
  static std::vector<std::string> all;
  return all;
}

void Probe::awake() {
  // An unset reference is written as "-".
  std::string target = object ? object->name() : "-";
  events().push_back("awake " + name() + " i=" + std::to_string(i) + " object=" + target);
}

void Probe::start() { events().push_back("start " + name()); }

void Probe::onDestroy() { events().push_back("destroy " + name()); }

int Keeper::created = 0;

void Keeper::awake() {
  ++created;
  world().markPersistent(&gameObject());
}

void Keeper::reload() { world().reloadScene(); }

ENGINE_REGISTER_COMPONENT(Probe, "Probe") {
  b.op("Bump", &Probe::bump);
  b.op("Rename", &Probe::rename);
  b.op("Point", &Probe::point);
}

ENGINE_REGISTER_COMPONENT(Keeper, "Keeper") { b.op("Reload", &Keeper::reload); }

ENGINE_REGISTER_DEFINITION(ProbeDef, "ProbeDef");
ENGINE_REGISTER_DEFINITION(OtherDef, "OtherDef");

}  // namespace content_test
