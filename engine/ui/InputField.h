#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Text;

// A one-line text entry: a tap focuses it; typed text is appended (up to `characterLimit`
// characters when above 0), Backspace removes the last character, Return ends the edit, and so
// does a press anywhere else. `textComponent` shows the value (tags are shown, not read) with a
// caret while focused; `placeholder` shows while the value is empty.
class InputField : public Component, public PointerHandler {
 public:
  template <class V>
  void fields(V& v) {
    v("text", text_);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("interactable", interactable);
    v("onEndEdit", onEndEdit);
  }

  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;
  bool interactable = true;
  CallList onEndEdit;

  Event<const std::string&> valueChanged;
  Event<const std::string&> endEdit;

  InputField() = default;
  InputField(const InputField& o)
      : Component(o),
        PointerHandler(o),
        textComponent(o.textComponent),
        placeholder(o.placeholder),
        characterLimit(o.characterLimit),
        interactable(o.interactable),
        onEndEdit(o.onEndEdit),
        text_(o.text_) {}

  const std::string& text() const { return text_; }
  void setText(std::string text);
  bool isFocused() const { return focused_; }
  void focus();
  void unfocus();
  // The field that takes typing now, if any (the platform starts text input while there is one).
  static InputField* focused();

  unsigned pointerEvents() const override { return kPointerDown; }
  void onPointerDown(const PointerEventData& e) override;

 protected:
  void update() override;
  void onDisable() override;

 private:
  void type(const std::string& typed);
  void backspace();
  void show();

  std::string text_;
  bool focused_ = false;
  int64_t pressedFrame_ = -1;
};

}  // namespace engine
