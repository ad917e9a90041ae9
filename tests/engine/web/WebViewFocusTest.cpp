#include <gtest/gtest.h>

#include "engine/web/WebViewFocus.h"

namespace engine {
namespace {

// Focus passing from the game window to its own web-view window is no loss of focus; leaving
// both is, once the grace is over; coming back is delivered at once.
TEST(WebViewFocusTest, OwnWebViewWindowKeepsTheFocus) {
  WebViewFocus focus;
  constexpr float dt = 0.1f;
  // The market window takes the focus: the game window reports a loss, the view becomes active.
  EXPECT_TRUE(focus.filter({false}, dt, false).empty());
  EXPECT_TRUE(focus.filter({}, dt, true).empty());
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(focus.filter({}, dt, true).empty());
  // Back in the game window.
  EXPECT_TRUE(focus.filter({true}, dt, false).empty());
  // Away to another program: delivered after the grace, once.
  EXPECT_TRUE(focus.filter({false}, dt, false).empty());
  EXPECT_TRUE(focus.filter({}, dt, false).empty());
  EXPECT_EQ(focus.filter({}, dt, false), std::vector<bool>{false});
  EXPECT_TRUE(focus.filter({}, dt, false).empty());
  EXPECT_EQ(focus.filter({true}, dt, false), std::vector<bool>{true});
  // A loss and a gain in one frame is nothing.
  EXPECT_TRUE(focus.filter({false, true}, dt, false).empty());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(focus.filter({}, dt, false).empty());
}

}  // namespace
}  // namespace engine
