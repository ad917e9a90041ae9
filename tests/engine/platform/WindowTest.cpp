/*
 * Runs the SDL platform against a real window: frames are presented and read back from
 * screenshots, pushed SDL events are pumped into the input queue, and the screen layout is
 * compared with the window's size. Screen and InputEvents hold static state that outlives a test,
 * so the fixture resets both before opening the platform and again after closing it. A pump hands
 * on pointer, key and text input through InputEvents, but focus changes and closing through the
 * PlatformEvents it fills. After a resize the layout has to be updated before Screen is read.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/InputEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Runs on a real display: the CTest entry for this folder runs it under xvfb-run.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // Skipping returns from SetUp with no platform open; the test body is then not run, but
    // TearDown still is, and resetting an empty pointer does nothing.
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (run under xvfb-run)";
    Screen::reset();
    InputEvents::clear();
    platform = SdlPlatform::open("Pondaro test");
    ASSERT_NE(platform, nullptr);
    window = static_cast<SDL_Window*>(platform->window());
  }
  void TearDown() override {
    // The platform closes first, so that whatever it leaves in the static input and screen state
    // is cleared after it.
    platform.reset();
    InputEvents::clear();
    Screen::reset();
  }
  PlatformEvents pump() {
    // Starts empty on every call, so a result holds only what this pump reported.
    PlatformEvents e;
    platform->pump(e);
    return e;
  }
  // The portrait area in window pixels, left edge.
  static SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
  }

  std::unique_ptr<SdlPlatform> platform;
  SDL_Window* window = nullptr;
};

TEST_F(WindowTest, OpensPortraitAndDrawsTheFrame) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // Compares the two aspect ratios without dividing. At double density 1080 * 960 equals 1920 *
  // 540, both 1036800.
  EXPECT_EQ(Screen::width() * h, Screen::height() * w);  // the whole window, at any pixel density
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_FALSE(platform->headless());

  // Local to the test, so it is destroyed before TearDown closes the platform it draws through.
  World world;
  installPresentation(world, *platform);
  auto* cam = world.createObject("Camera")->addComponent<Camera>();
  cam->backgroundColor = Color(0, 0, 1);
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='100' "
      "height='100' "
      "fill='#ff0000'/></svg>";
  auto* sprite = world.createObject("Red")->addComponent<SpriteRenderer>();
  sprite->setSprite(std::make_shared<Sprite>(SpriteImage::fromSvg(svg, "red")));
  world.frame(1.0f / 60);
  platform->present();

  testing_support::TempFolder folder;
  ASSERT_TRUE(platform->saveScreenshot(folder.path() / "window.png"));
  auto shot = Bitmap::loadPng(folder.path() / "window.png");
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), Screen::width());
  // The sprite covers the middle and leaves the corner to the background. With red on blue,
  // swapped colour channels would fail both checks.
  const Color centre = shot->pixel(shot->width() / 2, shot->height() / 2);
  const Color corner = shot->pixel(5, 5);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.b, 0.1f);
  EXPECT_GT(corner.b, 0.9f);
  EXPECT_LT(corner.r, 0.1f);
}

// The window draws the cut-off shader as the offscreen target does: a square covered from its
// top-left corner up to the middle.
TEST_F(WindowTest, DrawsTheCutoffShader) {
  World world;
  installPresentation(world, *platform);
  world.createObject("Camera")->addComponent<Camera>()->backgroundColor = Color::black();
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='100' "
      "height='100' fill='#ffffff'/></svg>";
  auto* sprite = world.createObject("Wipe")->addComponent<SpriteRenderer>();
  sprite->setSprite(std::make_shared<Sprite>(SpriteImage::fromSvg(svg, "white")));
  // Four units wide comes to 384 pixels of the 540 x 960 frame, which is 96 pixels a unit.
  sprite->transform().setLocalScale({4, 4, 1});
  sprite->material().setFloat("_Cutoff", 1);
  sprite->material().setFloat("_Smoothing", -0.2f);
  world.frame(1.0f / 60);
  platform->present();
  testing_support::TempFolder folder;
  ASSERT_TRUE(platform->saveScreenshot(folder.path() / "wipe.png"));
  auto shot = Bitmap::loadPng(folder.path() / "wipe.png");
  ASSERT_NE(shot, nullptr);
  // The square spans x 78..462, y 288..672 of the 540 x 960 frame (top-left origin).
  const float sx = shot->width() / 540.0f, sy = shot->height() / 960.0f;
  // Takes a point in 540 x 960 terms and scales it to the shot's real size, so the checks hold at
  // other pixel densities. Red alone is enough to tell white from black.
  const auto at = [&](float x, float y) {
    return shot->pixel(static_cast<int>(x * sx), static_cast<int>(y * sy)).r;
  };
  EXPECT_GT(at(100, 310), 0.9f) << "near the top-left corner";
  EXPECT_LT(at(270, 480), 0.1f) << "at the threshold";
  EXPECT_LT(at(440, 650), 0.1f) << "near the bottom-right corner";
}

TEST_F(WindowTest, PointerKeysAndTextReachTheInputQueueInScreenCoordinates) {
  // Opening the window queues events of its own. They are drained and dropped here, so that the
  // count below covers only what this test pushes.
  pump();
  InputEvents::clear();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = 100;
  e.button.y = 200;
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&k);
  // SDL_PushEvent copies the event into the queue, so the same struct can be changed and pushed
  // again.
  k.key.keysym.sym = SDLK_F7;  // not a key the game names
  SDL_PushEvent(&k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "hé", sizeof(t.text.text));
  SDL_PushEvent(&t);
  pump();
  const auto events = InputEvents::takeAll();
  // Four events went in; the F7 press is dropped on the way.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
  const float k2 = static_cast<float>(Screen::height()) / 960;  // drawable pixels per window point
  // SDL counts y down from the top, Screen counts it up from the bottom. At one pixel per point
  // the click at (100, 200) becomes (100, 960 - 200) = (100, 760).
  EXPECT_EQ(events[0].position, (Vec2{100 * k2, Screen::height() - 200 * k2}));
  EXPECT_EQ(events[1].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(events[1].key, "A");
  EXPECT_EQ(events[2].type, InputEvent::Type::Text);
  EXPECT_EQ(events[2].text, "hé");
}

TEST_F(WindowTest, FocusAndClosingReachTheFrameLoop) {
  pump();
  SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
            gained = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&lost);
  SDL_PushEvent(&gained);
  PlatformEvents out = pump();
  // Both changes arrive, in order, from one pump: they are not merged into the final state.
  EXPECT_EQ(out.focus, (std::vector<bool>{false, true}));
  EXPECT_FALSE(out.quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(pump().quit);
}

TEST_F(WindowTest, ResizingKeepsThePortraitLayout) {
  // At 0.6 wide to 1 high this is still portrait enough, so the screen takes the whole window.
  SDL_SetWindowSize(window, 600, 1000);
  // Lets SDL take in the window system's messages about the new size before the layout is worked
  // out.
  SDL_PumpEvents();
  platform->updateLayout();
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  EXPECT_EQ(Screen::width(), pw);
  EXPECT_EQ(Screen::height(), ph);
  // A landscape window gets bars at the sides; the screen stays portrait.
  SDL_SetWindowSize(window, 1000, 600);
  SDL_PumpEvents();
  platform->updateLayout();
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  EXPECT_EQ(Screen::height(), ph);
  // The full height is kept and the width follows from the widest ratio allowed; the cast drops
  // any fraction of a pixel.
  EXPECT_EQ(Screen::width(), static_cast<int>(ph * SdlPlatform::kWidestPortrait));
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  // The pointer maps into that area.
  const float left = (pw - Screen::width()) / 2.0f;
  // Ten pixels past the left bar is x 10 on the screen, and the window's top row is the screen's
  // full height, as y is flipped.
  EXPECT_EQ(platform->windowToScreen(left + 10, 0), (Vec2{10, static_cast<float>(ph)}));
}

}  // namespace
}  // namespace engine
