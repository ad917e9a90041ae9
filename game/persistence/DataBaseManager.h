#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/farm/VisualConfigList.h"

namespace pondaro {

// Every visual configuration of the resource folder "VisualConfigs", by its text id.
class DataBaseManager : public engine::Component {
 public:
  static engine::Ref<DataBaseManager> main;

  std::map<std::string, std::shared_ptr<VisualConfigList>, std::less<>> visualConfigLists;

  template <class V>
  void fields(V&) {}

  const std::map<std::string, std::shared_ptr<VisualConfigList>, std::less<>>& VisualConfigLists()
      const {
    return visualConfigLists;
  }
  // The configuration with that id, or null.
  VisualConfigList* Find(const std::string& id) const;

 protected:
  void awake() override;
};

}  // namespace pondaro
