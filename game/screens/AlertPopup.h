#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace pondaro {

class PopupClass;

// The alert window: a title and a text, opened from anywhere, optionally closing by itself.
class AlertPopup : public engine::Component {
 public:
  // Set when created.
  static engine::Ref<AlertPopup> main;
  // The popup on the alert's object, known once the alert was created.
  static engine::Ref<PopupClass> popup;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;

  template <class V>
  void fields(V& v) {
    v("title", title);
    v("text", text);
  }

  static void CallAlert(const std::string& newTitle, const std::string& newText);
  // Closes after `time` seconds; a new timed alert replaces the pending close.
  static void CallAlert(const std::string& newTitle, const std::string& newText, float time);

 protected:
  void awake() override;

 private:
  void Show(const std::string& newTitle, const std::string& newText);
};

}  // namespace pondaro
