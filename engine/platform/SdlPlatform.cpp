/*
 * Runs the game in an SDL window and turns SDL events into engine input. open() starts video,
 * creates the window and its backend, then lays out. updateLayout() fits a portrait area into the
 * drawable pixels and gives its size to Screen and the backend; pump() calls it again on a resize.
 * pump() also converts event positions to pixels and then to the area's own coordinates before
 * passing them on.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputEvents.h"
#include "engine/platform/SdlKeyNames.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/InputField.h"
#include "engine/util/Log.h"

namespace engine {

struct SdlPlatform::Impl {
  SDL_Window* window = nullptr;
  std::shared_ptr<SdlRenderBackend> backend;
  // The portrait area inside the window's drawable pixels.
  int areaX = 0, areaY = 0, areaW = 1, areaH = 1;
  float pixelsPerPoint = 1;
  bool textInput = false;

  // The backend goes first because it draws into the window, and video is shut down last. An Impl
  // exists only after video started, so the early returns in open() are undone here too.
  ~Impl() {
    backend.reset();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// SDL numbers the buttons left, middle, right; the engine gets 0 for left, 1 for right, 2 for
// middle. Other buttons also report 0.
int mouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPlatform::~SdlPlatform() = default;

std::unique_ptr<SdlPlatform> SdlPlatform::open(const std::string& title, int width, int height) {
  // Touches arrive as touches; the input layer makes the first finger drive the mouse itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::warning(std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl->window == nullptr) {
    log::warning(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 180, 320);
  impl->backend = SdlRenderBackend::forWindow(impl->window);
  if (!impl->backend) return nullptr;
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(std::move(impl)));
  // Needs the backend in place, since it resizes it.
  platform->updateLayout();
  // SDL may start with text input on; stopping it matches the initial textInput of false that
  // pump() compares with.
  SDL_StopTextInput();
  return platform;
}

void* SdlPlatform::window() const { return impl_->window; }
std::shared_ptr<RenderBackend> SdlPlatform::renderBackend() const { return impl_->backend; }

void SdlPlatform::updateLayout() {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GetWindowSizeInPixels(impl_->window, &ow, &oh);
  // Pixels per window unit on high-density displays: 800 units over 1600 pixels give 2.
  impl_->pixelsPerPoint = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
  // The layout stays portrait: a window wider than that gets bars on the sides.
  impl_->areaH = std::max(oh, 1);
  impl_->areaW = std::max(1, std::min(ow, static_cast<int>(std::floor(oh * kWidestPortrait))));
  // Centres the area: 1000 pixels with an area 600 wide leave 200 on each side.
  impl_->areaX = (ow - impl_->areaW) / 2;
  impl_->areaY = (oh - impl_->areaH) / 2;
  Screen::setSize(impl_->areaW, impl_->areaH);
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &ddpi, nullptr, nullptr) == 0 &&
      ddpi > 0) {
    // When SDL reports no density, Screen keeps the value it had.
    Screen::setDpi(ddpi * impl_->pixelsPerPoint);
  }
  impl_->backend->resize(impl_->areaW, impl_->areaH);
}

// Shifts to the area's corner and flips y, as SDL counts down from the top. With areaX 200, areaY
// 0 and areaH 960, pixel (300, 60) becomes (100, 900). Nothing is clamped, so a point on the left
// bar has a negative x.
Vec2 SdlPlatform::windowToScreen(float pixelX, float pixelY) const {
  return {pixelX - static_cast<float>(impl_->areaX),
          static_cast<float>(impl_->areaH) - (pixelY - static_cast<float>(impl_->areaY))};
}

void SdlPlatform::pump(PlatformEvents& out) {
  // Typing is on only while a text field takes it (on phones this shows the keyboard).
  const bool wantText = InputField::focused() != nullptr;
  // SDL is called only when the wish changes, not on every frame.
  if (wantText != impl_->textInput) {
    wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    impl_->textInput = wantText;
  }
  const float k = impl_->pixelsPerPoint;
  int ow = 0, oh = 0;
  SDL_GetWindowSizeInPixels(impl_->window, &ow, &oh);
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focus.push_back(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focus.push_back(false);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateLayout();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // Mouse positions come in window units, hence the factor k.
        const Vec2 p = windowToScreen(e.button.x * k, e.button.y * k);
        const int b = mouseButton(e.button.button);
        e.type == SDL_MOUSEBUTTONDOWN ? InputEvents::pointerDown(p, b)
                                      : InputEvents::pointerUp(p, b);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          InputEvents::pointerMove(windowToScreen(e.motion.x * k, e.motion.y * k));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions come as fractions of the window, so they are scaled by its full pixel
        // size, bars included: 0.5 of 1000 is pixel 500.
        const Vec2 p = windowToScreen(e.tfinger.x * static_cast<float>(ow),
                                      e.tfinger.y * static_cast<float>(oh));
        const int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) InputEvents::fingerDown(id, p);
        if (e.type == SDL_FINGERMOTION) InputEvents::fingerMove(id, p);
        if (e.type == SDL_FINGERUP) InputEvents::fingerUp(id, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives one keyDown.
        if (e.key.repeat != 0) break;
        const std::string name = sdlKeyName(e.key.keysym.sym);
        if (name.empty()) break;
        e.type == SDL_KEYDOWN ? InputEvents::keyDown(name) : InputEvents::keyUp(name);
        break;
      }
      case SDL_TEXTINPUT:
        // Typed text comes apart from key events, already composed by the keyboard layout or input
        // method.
        InputEvents::text(e.text.text);
        break;
      default:
        break;
    }
  }
}

void SdlPlatform::present() { impl_->backend->present(); }

}  // namespace engine
