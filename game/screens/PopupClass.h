#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ImgDisplay.h"
#include "game/screens/TextDisplay.h"

namespace pondaro {

// A window of the game. It shows and hides through its animation ("Enter", "Exit") or by
// switching its object, takes or gives up the pointer, and as a menu holds the game in the `Menu`
// state until it closes. Popups register by object name when first active; the first of a name
// is the one `pops` keeps.
class PopupClass : public engine::Component {
 public:
  static std::map<std::string, engine::Ref<PopupClass>> pops;

  std::vector<engine::Ref<engine::Text>> texts;
  std::vector<engine::Ref<engine::Image>> imgs;
  // Authored pairs the game does not apply.
  std::vector<TextDisplay> textSet;
  std::vector<ImgDisplay> imgSet;
  engine::Ref<engine::CanvasGroup> popupGroup;
  engine::Ref<engine::Animator> anim;
  bool menuCheck = false;
  engine::Ref<engine::Button> acceptButton;
  // Raised after the popup closed through OffMenu.
  engine::Event<> OnOffMenu;

  template <class V>
  void fields(V& v) {
    v("texts", texts);
    v("imgs", imgs);
    v("textSet", textSet);
    v("imgSet", imgSet);
    v("popupGroup", popupGroup);
    v("anim", anim);
    v("menuCheck", menuCheck);
    v("acceptButton", acceptButton);
  }

  PopupClass() = default;
  // A copy starts with no listeners of its own.
  PopupClass(const PopupClass& o)
      : engine::Component(o),
        texts(o.texts),
        imgs(o.imgs),
        textSet(o.textSet),
        imgSet(o.imgSet),
        popupGroup(o.popupGroup),
        anim(o.anim),
        menuCheck(o.menuCheck),
        acceptButton(o.acceptButton) {}

  void OnMenu();
  void OffMenu();
  void HardOn();
  void HardOff();
  // "Enter" opens, "Exit" closes; another trigger plays and opens when it contains "Enter".
  void CallAnim(const std::string& trigger);
  void CallMenuAnim(const std::string& trigger, bool active);
  void SetTxt(const std::string& setName, const std::string& newText);
  void SetIcon(const std::string& setName, const engine::AssetRef<engine::Sprite>& newIcon);
  void AddToManager();
  // Open while its group takes the pointer (without a group: while its object is active).
  bool IsOpen() const;

 protected:
  void start() override;

 private:
  void Interactive(bool on);
  void Opacity(float alpha);
  void Trigger(const std::string& trigger);
  // The state for a menu popup that opens, else the state as it is.
  void MenuState(bool opening) const;
  static void RaiseMenuOn();
};

}  // namespace pondaro
