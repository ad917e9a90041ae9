#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace pondaro {

class PopupClass;

// Reaches popups by name and keeps the coin labels up to date. This minimal version opens and
// closes the registered popups directly, until the menus land.
class MenuManager : public engine::Component {
 public:
  static engine::Ref<MenuManager> main;

  // Labels that show live values, by object name ("CurrencyTxt").
  std::vector<engine::Ref<engine::Text>> textDisplays;

  template <class V>
  void fields(V& v) {
    v("textDisplays", textDisplays);
  }

  void SetDisplayValues();

  // "Enter" opens, "Exit" closes; other triggers are logged.
  static void MenuCall(const std::string& mName, const std::string& trigger);
  // Closes the popup when it is open, else opens it.
  static void QuickMenuCall(const std::string& mName);
  static PopupClass* GetMenu(const std::string& mName);

 protected:
  void awake() override { main = this; }
  void start() override;
};

}  // namespace pondaro
