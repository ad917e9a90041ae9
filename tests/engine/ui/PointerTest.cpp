/*
 * Sends pointer events through the UI and checks who receives them and in what order, from bare
 * elements up to buttons, scroll views and pointer triggers. Events are queued by the fixture's
 * helpers and handled when a frame runs. The basic tests compare lines written by logging
 * components to one shared list; the button tests count calls instead. The last test stands apart
 * and checks that a label shrinks its text to fit its rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// What an authored call list reaches by name.
class ClickCounter : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void hit() { ++hits; }
  void named(std::string n) { names.push_back(std::move(n)); }
  int hits = 0;
  std::vector<std::string> names;
};
// Call lists find the component and its operations by these strings, so the names here must match
// those used in the button and trigger tests.
ENGINE_REGISTER_COMPONENT(ClickCounter, "TestClickCounter") {
  b.op("Hit", &ClickCounter::hit);
  b.op("Named", &ClickCounter::named);
}

namespace {

using testing::PointerLog;
using testing::UiWorld;

// In canvas units A covers 100 to 300 both ways, and its child 150 to 250 inside it. B lies to the
// right, from 400 to 600 across.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = ui.element("A", {100, 100, 200, 200});
    b = ui.element("B", {400, 100, 200, 200});
    child = ui.element("Child", {50, 50, 100, 100}, a);
    // One shared list keeps the order of notifications across different elements, which separate
    // logs would lose.
    for (GameObject* go : {a, b, child}) go->addComponent<PointerLog>(&log);
    ui.frame();
  }
  void down(Vec2 canvas) { InputEvents::pointerDown(UiWorld::px(canvas.x, canvas.y)); }
  void move(Vec2 canvas) { InputEvents::pointerMove(UiWorld::px(canvas.x, canvas.y)); }
  void up(Vec2 canvas) { InputEvents::pointerUp(UiWorld::px(canvas.x, canvas.y)); }
  // Clearing first means the result holds just what this frame caused. Tests also call it and
  // ignore the result to get past the setup steps.
  std::vector<std::string> frameLog() {
    log.clear();
    ui.frame();
    return log;
  }

  UiWorld ui;
  std::vector<std::string> log;
  GameObject *a, *b, *child;
};

using Lines = std::vector<std::string>;

TEST_F(PointerTest, TapGivesDownUpAndClickToTheElementUnderThePointer) {
  // This point is inside A but outside the child, which starts at 150.
  move({120, 120});
  EXPECT_EQ(frameLog(), (Lines{"enter A"}));
  down({120, 120});
  EXPECT_EQ(frameLog(), (Lines{"down A"}));
  up({120, 120});
  EXPECT_EQ(frameLog(), (Lines{"up A", "click A"}));
  // A press and release inside one frame is a whole tap.
  down({450, 150});
  up({450, 150});
  // Hover is brought up to date before the press is delivered, so the exit and enter lines come
  // first.
  EXPECT_EQ(frameLog(), (Lines{"exit A", "enter B", "down B", "up B", "click B"}));
}

TEST_F(PointerTest, ReleasingElsewhereGivesUpButNoClick) {
  move({120, 120});
  frameLog();
  down({120, 120});
  frameLog();
  // The move and the release reach the same frame, which yields a single drag line. A still gets
  // the drag and the release because the press began there, even though the pointer is now over B.
  move({130, 120});
  up({450, 150});
  // The pointer travelled far enough to drag its element along; no click where it came up.
  EXPECT_EQ(frameLog(),
            (Lines{"exit A", "enter B", "begin-drag A", "drag A", "up A", "end-drag A"}));
}

TEST_F(PointerTest, EnterAndExitFollowTheHierarchy) {
  move({120, 120});
  frameLog();
  // Into the child: its parent stays entered.
  move({200, 200});
  EXPECT_EQ(frameLog(), (Lines{"enter Child"}));
  move({120, 120});
  EXPECT_EQ(frameLog(), (Lines{"exit Child"}));
  move({200, 200});
  frameLog();
  move({-50, -50});
  // On leaving both at once, the child is told before its parent.
  EXPECT_EQ(frameLog(), (Lines{"exit Child", "exit A"}));
}

TEST_F(PointerTest, NotificationsBubbleToTheNearestHandlerOfTheirKind) {
  // The child's full logger is switched off and replaced by one that takes enter and exit only.
  // Presses and clicks find no handler on the child and climb to A.
  child->getComponent<PointerLog>()->setEnabled(false);
  child->addComponent<PointerLog>(&log, kPointerEnter | kPointerExit);
  move({200, 200});
  frameLog();
  down({200, 200});
  EXPECT_EQ(frameLog(), (Lines{"down A"}));
  up({200, 200});
  EXPECT_EQ(frameLog(), (Lines{"up A", "click A"}));
}

TEST_F(PointerTest, DragsBeginPastTheThresholdAndEnd) {
  down({120, 120});
  frameLog();
  move({124, 120});  // 2 pixels: not yet a drag
  EXPECT_EQ(frameLog(), (Lines{}));
  // That is 40 canvas units, or 20 pixels, from the press. The drag begins and reports its first
  // movement in the same frame.
  move({160, 120});
  EXPECT_EQ(frameLog(), (Lines{"begin-drag A", "drag A"}));
  move({170, 130});
  EXPECT_EQ(frameLog(), (Lines{"drag A"}));
  up({170, 130});
  // A drag does not cancel the click by itself: the pointer came up over the element it had
  // pressed.
  EXPECT_EQ(frameLog(), (Lines{"up A", "click A", "end-drag A"}));
}

class ButtonTest : public PointerTest {};

TEST_F(ButtonTest, ClickPressAndReleaseRunTheirCallLists) {
  auto* target = ui.world.createObject("Target")->addComponent<ClickCounter>();
  auto* button = b->addComponent<Button>();
  // An entry names the target object, the component, the operation and its argument; Hit takes
  // none, so the last field is empty.
  button->onClick.calls.push_back(
      {Ref<GameObject>(&target->gameObject()), "TestClickCounter", "Hit", {}});
  button->onPress.calls.push_back({Ref<GameObject>(&target->gameObject()), "TestClickCounter",
                                   "Named", CallArg(std::string("press"))});
  button->onRelease.calls.push_back({Ref<GameObject>(&target->gameObject()), "TestClickCounter",
                                     "Named", CallArg(std::string("release"))});
  int clicks = 0;
  // A listener added in code runs beside the authored list, and both are expected once per click.
  button->clicked.add(nullptr, &clicks, [&](Button&) { ++clicks; });
  down({450, 150});
  ui.frame();
  EXPECT_TRUE(button->isPressed());
  // The press list runs when the pointer goes down, before it is known whether a click will
  // follow.
  EXPECT_EQ(target->names, (std::vector<std::string>{"press"}));
  up({450, 150});
  ui.frame();
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(target->names, (std::vector<std::string>{"press", "release"}));
  // A group that is not interactable makes the button ignore the pointer.
  b->addComponent<CanvasGroup>()->interactable = false;
  // A full tap is sent, yet the hit count and the names keep their earlier values, so click, press
  // and release are each held back.
  down({450, 150});
  up({450, 150});
  ui.frame();
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(target->names.size(), 2u);
  EXPECT_FALSE(button->isInteractable());
}

TEST_F(ButtonTest, PressedLookTintsTheTargetGraphicOnly) {
  auto* button = b->addComponent<Button>();
  auto* image = b->getComponent<Image>();
  // A colour other than white would reveal a button that wrote its state into the image's own
  // colour instead of the separate tint.
  image->color = Color(1, 0.5f, 0.5f);
  button->targetGraphic = image;
  down({450, 150});
  ui.frame();
  EXPECT_EQ(image->tint, button->pressedColor);
  EXPECT_EQ(image->color, Color(1, 0.5f, 0.5f));
  up({450, 150});
  ui.frame();
  EXPECT_EQ(image->tint, button->normalColor);
}

TEST_F(ButtonTest, DraggingAScrollViewCancelsTheButtonsClick) {
  // A scroll view over B with a tall content of two rows; a button on the first row.
  auto* view = b->addComponent<ScrollRect>();
  b->addComponent<RectMask>();
  auto* content = ui.world.createObject("Content", &b->transform())->addComponent<RectTransform>();
  // The content hangs from the top edge of the view and takes its width. Being 600 high in a view
  // of 200, it can scroll by 400 units.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 600};
  view->content = content;
  auto* row = ui.element("Row", {0, 0, 200, 100}, &content->gameObject());
  // Anchoring the row to the content's top left puts it across the upper 100 units of the view,
  // where the press at y 250 lands.
  row->getComponent<RectTransform>()->anchorMin =
      row->getComponent<RectTransform>()->anchorMax = {0, 1};
  row->getComponent<RectTransform>()->pivot = {0, 1};
  auto* button = row->addComponent<Button>();
  int clicks = 0;
  button->clicked.add(nullptr, &clicks, [&](Button&) { ++clicks; });
  ui.frame();
  down({450, 250});
  ui.frame();
  EXPECT_TRUE(button->isPressed());
  move({450, 330});  // 40 pixels up: the scroll view takes the drag
  ui.frame();
  EXPECT_FALSE(button->isPressed());
  // The 40 pixels of movement are 80 canvas units, and the content follows the pointer by that
  // amount.
  EXPECT_NEAR(content->anchoredPosition.y, 80, 1e-3);
  up({450, 330});
  ui.frame();
  // The release brings no click, since the button lost its press when the scroll view took over
  // the drag.
  EXPECT_EQ(clicks, 0);
  // Never past the end: the content is 600 high in a 200 high view.
  down({450, 150});
  ui.frame();
  // The pointer moves 1000 units up, far more than is left, so the offset stops at 600 - 200 =
  // 400. The normalized position is 0 at that lower end.
  move({450, 1150});
  ui.frame();
  up({450, 1150});
  ui.frame();
  EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-5);
}

TEST_F(ButtonTest, APointerTriggerRunsItsListAndAddedEntriesOnEachPressBesideTheButton) {
  auto* target = ui.world.createObject("Target")->addComponent<ClickCounter>();
  auto* button = b->addComponent<Button>();
  auto* trigger = b->addComponent<PointerTrigger>();
  trigger->pointerDown.calls.push_back(
      {Ref<GameObject>(&target->gameObject()), "TestClickCounter", "Hit", {}});
  std::vector<std::string> order;
  // This entry has no owner, so nothing ends it during the test.
  trigger->pointerDownEntries.add(nullptr, &order, [&] { order.push_back("entry"); });
  int clicks = 0;
  button->clicked.add(nullptr, &clicks, [&](Button&) { ++clicks; });
  // The second round shows that neither the list nor the added entry is used up by the first
  // press.
  for (int press = 1; press <= 2; ++press) {
    down({450, 150});
    ui.frame();
    EXPECT_EQ(target->hits, press) << "the authored list, on the press itself";
    EXPECT_EQ(order.size(), static_cast<size_t>(press)) << "the entry stays for every press";
    EXPECT_TRUE(button->isPressed()) << "the button still takes its press";
    up({450, 150});
    ui.frame();
    EXPECT_EQ(clicks, press);
    EXPECT_EQ(target->hits, press) << "nothing on release";
  }
  down({150, 150});  // another element
  ui.frame();
  EXPECT_EQ(target->hits, 2);
  // An entry whose owner is gone is skipped.
  auto* owner = ui.world.createObject("Owner")->addComponent<ClickCounter>();
  trigger->pointerDownEntries.add(owner, &owner, [&] { order.push_back("gone"); });
  // The frame after this lets the removal take effect before the next press.
  ui.world.destroy(&owner->gameObject());
  ui.frame();
  // The earlier press on the other element is still held and has to be released before a new one.
  up({150, 150});
  down({450, 150});
  ui.frame();
  EXPECT_EQ(std::count(order.begin(), order.end(), "gone"), 0);
  // Two presses in the loop and this last one make three; the entry of the destroyed owner added
  // nothing.
  EXPECT_EQ(order.size(), 3u);
}

TEST(TextFitTest, ALabelThatFitsToItsRectShrinksLongTextToStayInside) {
  UiWorld ui;
  GameObject* panel = ui.element("Panel", {0, 0, 220, 90});
  auto* label = panel->addComponent<Text>();
  label->setFontSize(60);
  // Without wrapping the number stays on one line, so its width is what exceeds the rectangle.
  label->setWrap(false);
  label->setBold(true);
  label->setText("2147483647");
  // If the text fitted already, the checks below would prove nothing, so the test stops here in
  // that case.
  ASSERT_GT(label->layout().size.x, 220) << "too wide at its own size";
  label->setFitToRect(true);
  const Vec2 fitted = label->layout().size;
  EXPECT_LE(fitted.x, 220);
  EXPECT_LE(fitted.y, 90);
  EXPECT_GT(fitted.x, 150) << "shrunk only as far as needed";
  label->setText("12");
  // The fit starts again from the authored size of 60, not from the smaller size found for the
  // previous text.
  EXPECT_EQ(label->layout().pieces.front().size, 60) << "short text keeps the authored size";
}

}  // namespace
}  // namespace engine
