#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pondaro {

// A popup panel. This minimal version keeps the registry by object name, shows and hides its
// object, sets the game state for a menu and fills its named labels and images, until the
// popups with their animations land.
class PopupClass : public engine::Component {
 public:
  static std::map<std::string, engine::Ref<PopupClass>> pops;

  std::vector<engine::Ref<engine::Text>> texts;
  std::vector<engine::Ref<engine::Image>> imgs;
  engine::Ref<engine::CanvasGroup> popupGroup;
  bool menuCheck = false;

  template <class V>
  void fields(V& v) {
    v("texts", texts);
    v("imgs", imgs);
    v("popupGroup", popupGroup);
    v("menuCheck", menuCheck);
  }

  void OnMenu();
  void OffMenu();
  void HardOn();
  void HardOff();
  void SetTxt(const std::string& setName, const std::string& newText);
  void SetIcon(const std::string& setName, const engine::AssetRef<engine::Sprite>& newIcon);
  bool IsOpen() const;

 protected:
  void start() override;

 private:
  void Show(bool on);
};

}  // namespace pondaro
