#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"

namespace pondaro {

// A marker shown only while the tool in hand is of its kind.
class DisplayPoint : public engine::Component {
 public:
  engine::Ref<engine::GameObject> display;
  ToolClass::tools ToolType = ToolClass::tools::non;

  template <class V>
  void fields(V& v) {
    v("display", display);
    v("ToolType", ToolType);
  }

  void ToolCheck();

 protected:
  void start() override;
};

}  // namespace pondaro
