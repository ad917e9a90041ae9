/*
 * Keeps one process-wide list of the names of started probe lessons, which tests read to see which
 * lesson came next.
 */
#include "ProbeBlock.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace tutorial_test {

std::vector<std::string>& ProbeBlock::Triggered() {
  static std::vector<std::string> names;
  return names;
}

void ProbeBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  Triggered().push_back(gameObject().name());
}

ENGINE_REGISTER_COMPONENT(ProbeBlock, "ProbeBlock") {}

}  // namespace tutorial_test
