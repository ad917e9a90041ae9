/*
 * Shows messages in one shared popup through static calls. Creation stores the alert and its popup
 * in the statics, where a later alert replaces an earlier one; until then the calls do nothing.
 */
#include "game/screens/AlertPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

engine::Ref<AlertPopup> AlertPopup::main;
engine::Ref<PopupClass> AlertPopup::popup;

namespace {
constexpr const char* kAutoClose = "CloseAlert";
}  // namespace

void AlertPopup::awake() {
  main = this;
  popup = getComponent<PopupClass>();
}

// CallAlert has checked the popup before this dereferences it; either label may be missing.
void AlertPopup::Show(const std::string& newTitle, const std::string& newText) {
  popup->OnMenu();
  if (engine::Text* label = title.get()) label->setText(newTitle);
  if (engine::Text* label = text.get()) label->setText(newText);
}

void AlertPopup::CallAlert(const std::string& newTitle, const std::string& newText) {
  AlertPopup* alert = main.get();
  if (alert == nullptr || !popup) return;
  alert->Show(newTitle, newText);
}

void AlertPopup::CallAlert(const std::string& newTitle, const std::string& newText, float time) {
  AlertPopup* alert = main.get();
  if (alert == nullptr || !popup) return;
  alert->Show(newTitle, newText);
  // Without this, a 5-second alert followed 3 seconds later by another would close the second one
  // after 2 seconds.
  alert->cancelInvoke(kAutoClose);
  alert->invoke(kAutoClose, time, [] {
    if (PopupClass* shown = popup.get()) shown->OffMenu();
  });
}

ENGINE_REGISTER_COMPONENT(AlertPopup, "AlertPopup") {}

}  // namespace pondaro
