#pragma once

#include <string>
#include <vector>

#include "game/tutorial/TutorialBlock.h"

namespace tutorial_test {

// A lesson that only records that it was started.
class ProbeBlock : public pondaro::TutorialBlock {
 public:
  static std::vector<std::string>& Triggered();
  void OnTrigger() override;
};

}  // namespace tutorial_test
