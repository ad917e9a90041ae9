#pragma once

#include "engine/content/AssetRef.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"

namespace pondaro {

class CropControl;

// A dropping: a drop that also works as a tool on the crop plots it rolls over, for a number of
// actions, and is used up after the last.
class PoopControl : public engine::Component {
 public:
  int value = 1;
  engine::Ref<CropControl> cropObj;
  engine::AssetRef<ToolClass> checkTool;

  template <class V>
  void fields(V& v) {
    v("value", value);
    v("checkTool", checkTool);
  }

  void onTriggerEnter(const engine::Contact& contact) override;

 protected:
  void start() override { cropObj.reset(); }
};

}  // namespace pondaro
