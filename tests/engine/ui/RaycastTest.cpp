/*
 * Checks which element a point on the screen hits, front to back, and what takes elements out of
 * that search: groups, inactive objects, images that are no target, masks and canvas order. The
 * fixture nests a popup, panel and button over a backdrop, and its three named points each have a
 * different element on top. Changes to flags are seen by the next query at once, while moved or
 * new elements get a frame for layout first.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

using testing::UiWorld;

// A popup over a full-screen backdrop: Backdrop > Popup (group) > Panel > Button, and a Label.
class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backdrop = ui.element("Backdrop", {0, 0, 1080, 1920});
    popup = ui.element("Popup", {140, 560, 800, 800});
    group = popup->addComponent<CanvasGroup>();
    panel = ui.element("Panel", {100, 100, 600, 600}, popup);
    button = ui.element("Button", {200, 200, 200, 100}, panel);
    label = ui.world.createObject("Label", &button->transform());
    label->addComponent<RectTransform>()->stretch();
    label->addComponent<Text>()->setText("OK");
    ui.frame();
  }
  // Takes canvas units and converts them to the pixels that the query expects.
  GameObject* at(Vec2 canvasPoint) {
    return UiSystem::raycast(ui.world, UiWorld::px(canvasPoint.x, canvasPoint.y));
  }

  UiWorld ui;
  GameObject *backdrop, *popup, *panel, *button, *label;
  CanvasGroup* group;
  // Each sum adds the offsets of popup and panel to a point inside the panel. Here 250, 250 falls
  // in the button, which spans 200 to 400 across and 200 to 300 up.
  const Vec2 onButton{140 + 100 + 250, 560 + 100 + 250};
  const Vec2 onPanel{140 + 100 + 50, 560 + 100 + 50};
  const Vec2 onPopupOnly{140 + 20, 560 + 20};
};

TEST_F(RaycastTest, TopmostElementIsHitAndLabelsLetThePointerThrough) {
  EXPECT_EQ(at(onButton), button);  // the label on it takes no pointer
  EXPECT_EQ(at(onPanel), panel);
  EXPECT_EQ(at(onPopupOnly), popup);
  EXPECT_EQ(at({10, 10}), backdrop);
  EXPECT_EQ(at({-10, 10}), nullptr);
  const auto all = UiSystem::raycastAll(ui.world, UiWorld::px(onButton.x, onButton.y));
  // The full list runs from the frontmost element to the backmost and leaves out the label.
  EXPECT_EQ(all, (std::vector<GameObject*>{button, panel, popup, backdrop}));
}

TEST_F(RaycastTest, GroupsThatDoNotBlockLetThePointerReachWhatIsBehind) {
  group->blocksRaycasts = false;
  // The group's setting covers its descendants too, so the panel and button are passed over along
  // with the popup.
  EXPECT_EQ(at(onButton), backdrop);
  // A group below that ignores its parents blocks again.
  auto* own = panel->addComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(at(onButton), button);
  // Only the panel's branch blocks again; the popup itself still follows its own group.
  EXPECT_EQ(at(onPopupOnly), backdrop);
  own->blocksRaycasts = false;
  EXPECT_EQ(at(onButton), backdrop);
  // A transparent group still blocks: only blocksRaycasts decides.
  group->blocksRaycasts = true;
  // With both groups blocking again and the inner one no longer independent, the outer opacity set
  // below is the one thing left that could hide the button.
  own->ignoreParentGroups = false;
  own->blocksRaycasts = true;
  group->alpha = 0;
  EXPECT_EQ(at(onButton), button);
}

TEST_F(RaycastTest, InactiveAndNonTargetElementsAreSkipped) {
  button->setActive(false);
  EXPECT_EQ(at(onButton), panel);
  // An image that is no target is skipped by itself, and the search goes on to the popup behind
  // it.
  panel->getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(at(onButton), popup);
  popup->setActive(false);
  EXPECT_EQ(at(onButton), backdrop);
}

TEST_F(RaycastTest, MasksClipWhatThePointerReaches) {
  panel->addComponent<RectMask>();
  // The button moved half outside its masked panel.
  button->getComponent<RectTransform>()->anchoredPosition = {500, 200};
  // The new position reaches the hit test through layout, so a frame has to run first.
  ui.frame();
  // The button now spans 500 to 700 inside a panel 600 wide. The point at 550 is in the visible
  // part; the one at 650 is cut off, yet still within the 800 wide popup.
  EXPECT_EQ(at({140 + 100 + 550, 560 + 100 + 250}), button);  // inside the panel
  EXPECT_EQ(at({140 + 100 + 650, 560 + 100 + 250}), popup);   // outside: the popup behind
}

TEST_F(RaycastTest, HigherCanvasesAreHitFirst) {
  auto* overlay = ui.world.createObject("Overlay")->addComponent<Canvas>();
  overlay->gameObject().addComponent<RectTransform>();
  overlay->sortingOrder = 10;
  GameObject* cover = ui.world.createObject("Cover", &overlay->transform());
  auto* rt = cover->addComponent<RectTransform>();
  // The cover fills its canvas, so canvas order alone decides between it and the button.
  rt->stretch();
  cover->addComponent<Image>();
  ui.frame();
  EXPECT_EQ(at(onButton), cover);
  // The order is read at query time: no frame runs between this change and the next check.
  overlay->sortingOrder = -1;
  EXPECT_EQ(at(onButton), button);
}

TEST_F(RaycastTest, PointerOverElementReadsThePointer) {
  InputEvents::pointerMove(UiWorld::px(onButton.x, onButton.y));
  ui.frame();
  EXPECT_TRUE(UiSystem::isPointerOverElement(ui.world));
  // These are raw pixels to the left of and below the screen, so no element can be under them.
  InputEvents::pointerMove({-5, -5});
  ui.frame();
  EXPECT_FALSE(UiSystem::isPointerOverElement(ui.world));
}

}  // namespace
}  // namespace engine
