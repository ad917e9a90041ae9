/*
 * Keeps the focused field in one shared slot and, while a field holds it, turns the frame's input
 * into edits of its text. An update appends typed characters, then handles Backspace, then the
 * keys that end the edit, and otherwise refreshes the display through show(). Edits raise
 * valueChanged; losing focus runs the end-of-edit calls.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField, "InputField") {
  b.op("Focus", &InputField::focus);
  b.op("Unfocus", &InputField::unfocus);
}

namespace {

InputField*& focusedField() {
  static InputField* field = nullptr;
  return field;
}

// Whole characters only, up to the limit (none when the limit is 0 or below).
std::string limited(std::string s, int limit) {
  if (limit <= 0) return s;
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. With a limit of
    // 2, "aéb" is cut at byte 3, so the é stays whole.
    if ((c & 0xC0) != 0x80 && ++count > static_cast<size_t>(limit)) {
      s.resize(i);
      break;
    }
  }
  return s;
}

}  // namespace

InputField* InputField::focused() { return focusedField(); }

void InputField::setText(std::string text) {
  text = limited(std::move(text), characterLimit);
  if (text == text_) return;
  text_ = std::move(text);
  valueChanged.raise(text_);
  show();
}

void InputField::focus() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (InputField* other = focusedField(); other != nullptr && other != this) other->unfocus();
  focused_ = true;
  focusedField() = this;
  show();
}

void InputField::unfocus() {
  if (!focused_) return;
  // Flag and slot are cleared before the callbacks run, so a callback that calls unfocus() again
  // returns at once.
  focused_ = false;
  if (focusedField() == this) focusedField() = nullptr;
  show();
  onEndEdit.invoke();
  endEdit.raise(text_);
}

void InputField::onPointerDown(const PointerEventData&) {
  if (!CanvasGroup::stateFor(gameObject()).interactable) return;
  pressedFrame_ = static_cast<int64_t>(Time::frameCount());
  focus();
}

void InputField::onDisable() { unfocus(); }

void InputField::type(const std::string& typed) {
  std::string add;
  for (unsigned char c : typed) {
    // Drops control characters; bytes from 0x80 up pass, which keeps UTF-8 text intact.
    if (c >= 0x20 && c != 0x7F) add += static_cast<char>(c);
  }
  if (add.empty()) return;
  std::string next = limited(text_ + add, characterLimit);
  if (next == text_) return;
  text_ = std::move(next);
  valueChanged.raise(text_);
}

void InputField::backspace() {
  if (text_.empty()) return;
  // Steps back to the character's lead byte: for "aé", end goes from 2 to 1 and "a" remains.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  valueChanged.raise(text_);
}

void InputField::update() {
  if (!focused_) return;
  // The press that gave focus may still read as down in this frame's update; without the frame
  // check it would end the edit at once.
  if (Input::getMouseButtonDown(0) && pressedFrame_ != static_cast<int64_t>(Time::frameCount())) {
    unfocus();
    return;
  }
  type(Input::inputString());
  if (Input::getKeyDown("Backspace")) backspace();
  if (Input::getKeyDown("Return") || Input::getKeyDown("Escape")) {
    unfocus();
    return;
  }
  show();
}

void InputField::show() {
  if (Text* t = textComponent.get()) {
    t->setRichText(false);
    // A caret that blinks twice a second while focused.
    const bool caret = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
    t->setText(caret ? text_ + "|" : text_);
  }
  if (Text* p = placeholder.get()) p->gameObject().setActive(text_.empty() && !focused_);
}

}  // namespace engine
