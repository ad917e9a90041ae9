#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/screens/GenericUIDisplay.h"

namespace pondaro {

// The collection page: one slot per item of a named collection, showing the unlocked ones with
// their icons and a lock over the others.
class UICollectionDisplay : public engine::Component {
 public:
  std::string collectionNow;
  engine::Ref<engine::GameObject> displayContainer;
  std::vector<engine::Ref<engine::Button>> buttons;
  std::vector<engine::Ref<GenericUIDisplay>> displays;
  engine::Ref<engine::GameObject> setSprite;
  bool idCheck = false;

  template <class V>
  void fields(V& v) {
    v("collectionNow", collectionNow);
    v("displayContainer", displayContainer);
    v("buttons", buttons);
    v("setSprite", setSprite);
    v("idCheck", idCheck);
  }

  void SetDisplays();
  void SetCollection(const std::string& newCollection);
  void SetIdCheck(int newCheck);

 protected:
  void start() override;
};

}  // namespace pondaro
