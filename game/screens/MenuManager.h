#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace pondaro {

class PopupClass;

// Reaches the registered popups by name and keeps the live labels ("CurrencyTxt",
// "UpgradeCost") up to date.
class MenuManager : public engine::Component {
 public:
  // Set when created; the last one wins.
  static engine::Ref<MenuManager> main;

  // Every popup that registered, in order.
  std::vector<engine::Ref<PopupClass>> menus;
  // Labels that show live values, by object name.
  std::vector<engine::Ref<engine::Text>> textDisplays;

  template <class V>
  void fields(V& v) {
    v("textDisplays", textDisplays);
  }

  void SetDisplayValues();
  // Deletes every key of the preference store (a developer button).
  void ClearPref();

  // CallAnim(trigger) on every registered popup of that name.
  static void MenuCall(const std::string& mName, const std::string& trigger);
  // Closes each popup of that name that is open and opens each one that is not.
  static void QuickMenuCall(const std::string& mName);
  static void CloseMenus();
  // The first registered popup of that name, or null.
  static PopupClass* GetMenu(const std::string& mName);

 protected:
  void awake() override { main = this; }
  void start() override;

 private:
  template <class F>
  static void ForEachNamed(const std::string& mName, F&& call);
  static std::string UpgradeCostText();
};

}  // namespace pondaro
