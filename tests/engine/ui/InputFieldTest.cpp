/*
 * Drives a text field through queued pointer, key and text events and checks its value, its focus
 * and the text it shows. The fixture wires up a field with a text and a placeholder child and
 * collects each finished edit in a list. Events take effect when a frame runs, so the tests run
 * one before they look at the result.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::UiWorld;

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* box = ui.element("Name", {100, 100, 600, 100});
    field = box->addComponent<InputField>();
    auto* shown = ui.world.createObject("Text", &box->transform());
    shown->addComponent<RectTransform>()->stretch();
    field->textComponent = shown->addComponent<Text>();
    auto* hint = ui.world.createObject("Hint", &box->transform());
    hint->addComponent<RectTransform>()->stretch();
    field->placeholder = hint->addComponent<Text>();
    field->endEdit.add(nullptr, &ended, [this](const std::string& t) { ended.push_back(t); });
    ui.frame();
  }
  // Press and release are queued together, so one frame handles the whole tap.
  void tap(Vec2 canvas) {
    InputEvents::pointerDown(UiWorld::px(canvas.x, canvas.y));
    InputEvents::pointerUp(UiWorld::px(canvas.x, canvas.y));
    ui.frame();
  }
  std::string shown() const { return field->textComponent->text(); }

  UiWorld ui;
  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingEditingAndEnding) {
  EXPECT_TRUE(field->placeholder->gameObject().activeSelf());
  // Text that arrives while the field has no focus is dropped, not kept for later.
  InputEvents::text("ignored");
  ui.frame();
  EXPECT_EQ(field->text(), "");
  tap({200, 150});
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(InputField::focused(), field);
  InputEvents::text("Dü<b>");
  ui.frame();
  EXPECT_EQ(field->text(), "Dü<b>");
  EXPECT_FALSE(field->placeholder->gameObject().activeSelf());
  // The value is shown as typed: no tags are read from what a player types.
  EXPECT_FALSE(field->textComponent->richText());
  // The value is six bytes long, since ü takes two in UTF-8. Only that prefix is compared during
  // the edit; once it has ended, the shown text must match in full.
  EXPECT_EQ(shown().substr(0, 6), "Dü<b>");
  // Four steps remove the three characters of the tag and then ü as one character, not one byte,
  // leaving "D".
  for (int i = 0; i < 4; ++i) {
    InputEvents::keyDown("Backspace");
    InputEvents::keyUp("Backspace");
    ui.frame();
  }
  EXPECT_EQ(field->text(), "D");
  InputEvents::keyDown("Return");
  ui.frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"D"}));
  EXPECT_EQ(shown(), "D");
}

TEST_F(InputFieldTest, LimitAndPressingElsewhereEndTheEdit) {
  field->characterLimit = 3;
  tap({200, 150});
  InputEvents::text("abcdé");
  ui.frame();
  EXPECT_EQ(field->text(), "abc");
  // The limit counts characters, so three é stay although they take six bytes. It holds for text
  // set from code as well as for typed text.
  field->setText("ééééé");
  EXPECT_EQ(field->text(), "ééé");
  // This point lies outside the field. One entry in the list shows that neither typing nor setText
  // reported an end of its own.
  tap({900, 1500});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace engine
