#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game_test {

// Records the save and reload events of the hub in one list that outlives scene reloads.
class HubProbe : public engine::Component {
 public:
  static std::vector<std::string>& Events();

  template <class V>
  void fields(V&) {}

  void Saved() { Events().push_back("save"); }
  void Reloaded() { Events().push_back("reload"); }

 protected:
  void start() override;
};

}  // namespace game_test
