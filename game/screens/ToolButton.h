#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/core/ToolClass.h"

namespace pondaro {

// A button of the tool popup that puts its tool in the farmer's hand.
class ToolButton : public engine::Component {
 public:
  engine::AssetRef<ToolClass> tool;

  template <class V>
  void fields(V& v) {
    v("tool", tool);
  }

  void SetTool();
};

}  // namespace pondaro
