#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/ICollidable.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

// The button that offers an action on the farmer's target when a touch ends: hatch an egg, move a
// placed object, repair a building, pet an animal.
class ActionButton : public engine::Component {
 public:
  // Set when it first becomes active, unless one is set.
  static engine::Ref<ActionButton> main;

  engine::Ref<PopupClass> pop;
  // [0] hatch, [1] move, [2] repair.
  std::vector<engine::AssetRef<engine::Sprite>> icons;
  engine::Ref<ICollidable> select;
  engine::AssetRef<engine::Sprite> btnIcon;
  std::string btnText;

  template <class V>
  void fields(V& v) {
    v("pop", pop);
    v("icons", icons);
  }

  void Off();
  void SetButton();
  void On();
  // The popup's button: acts on the selection with "ActionSelect".
  void TapAction();
  // The first icon whose asset name is `sName`, or none.
  engine::AssetRef<engine::Sprite> IconGet(const std::string& sName) const;

 protected:
  void start() override;
  void onDestroy() override;

 private:
  // Chooses the icon and text for the selection; false when it offers nothing.
  bool Describe(ICollidable& target);
  engine::AssetRef<engine::Sprite> IconAt(size_t index) const;
};

}  // namespace pondaro
