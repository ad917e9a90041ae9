/*
 * Draws textured, tinted triangles through an SDL renderer into a target that outlasts the frame:
 * a memory surface, or a texture later copied to the window. A frame runs beginFrame,
 * drawTriangles for each batch, endFrame, then present, which does nothing offscreen. Textures
 * made from bitmaps are cached by bitmap id; the counter raised in beginFrame dates each use, and
 * endFrame releases the stale ones. Pixels are ready to be read back once endFrame has run. After
 * a failed offscreen resize the renderer is null and drawing is skipped.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/SdlBitmap.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Textures not drawn for this many frames are released.
constexpr uint64_t kTextureKeepFrames = 300;

// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 1.5 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// Owns the SDL objects apart from the window. Window mode has `window` and `target` set, offscreen
// mode has `surface`; the methods tell the modes apart by these pointers.
struct SdlRenderBackend::Impl {
  SDL_Window* window = nullptr;  // not owned
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen target
  SDL_Texture* target = nullptr;   // window: the frame, copied to the window on present
  int width = 0, height = 0;
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
    bool opaque = false;   // every pixel fully opaque: drawn untinted it needs no blending
    bool blending = true;  // the blend mode set now
  };
  std::unordered_map<uint64_t, CachedTexture> textures;
  std::vector<SDL_Vertex> vertices;
  uint64_t frame = 0;

  ~Impl() {
    // The order matters: destroying a renderer also destroys its textures, so they go first, and a
    // software renderer draws into the surface, so that goes last.
    for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
    if (target != nullptr) SDL_DestroyTexture(target);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }

  // Replaces the frame texture at the current width and height, which must be set beforehand. The
  // old frame is lost, and on failure `target` is left null. Offscreen there is nothing to make,
  // which counts as success.
  bool makeTarget() {
    if (window == nullptr) return true;
    if (target != nullptr) SDL_DestroyTexture(target);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width,
                               height);
    if (target == nullptr) {
      log::error(std::string("cannot create the frame texture: ") + SDL_GetError());
      return false;
    }
    return true;
  }

  // Pixels are uploaded only when an id has no entry, so later changes to a bitmap under the same
  // id do not show while that entry lives. A failed creation is not cached and is tried again at
  // the next draw.
  CachedTexture* textureFor(const Bitmap& bitmap) {
    auto it = textures.find(bitmap.id());
    if (it == textures.end()) {
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         bitmap.width(), bitmap.height());
      if (t == nullptr) return nullptr;
      SDL_UpdateTexture(t, nullptr, bitmap.data(), bitmap.width() * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      it = textures.emplace(bitmap.id(), CachedTexture{t, frame, isOpaque(bitmap)}).first;
    }
    it->second.lastFrame = frame;
    return &it->second;
  }

  // Opaque to within 2 %: the rasteriser leaves a few edge pixels of an edge-to-edge picture a
  // hair short of full coverage, which no one sees copied as full.
  static bool isOpaque(const Bitmap& bitmap) {
    constexpr uint8_t kOpaque = 250;
    const uint8_t* p = bitmap.data();
    const size_t bytes = static_cast<size_t>(bitmap.width()) * bitmap.height() * 4;
    for (size_t i = 3; i < bytes; i += 4) {
      if (p[i] < kOpaque) return false;
    }
    return true;
  }

  // An opaque texture drawn without translucent tints is copied, not blended: the same pixels,
  // a fraction of the work for a software renderer.
  static void chooseBlending(CachedTexture& t, std::span<const SDL_Vertex> vertices) {
    // Tints are tested after conversion to bytes: an alpha of 0.999 has become 255 and still
    // allows a copy, while 0.99 gives 252 and forces blending.
    const bool blend =
        !t.opaque || std::any_of(vertices.begin(), vertices.end(),
                                 [](const SDL_Vertex& v) { return v.color.a < 255; });
    if (blend == t.blending) return;
    SDL_SetTextureBlendMode(t.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    t.blending = blend;
  }

  void dropUnused() {
    for (auto it = textures.begin(); it != textures.end();) {
      // A texture last drawn in frame 10 survives the end of frame 310 and goes in frame 311, when
      // the difference is 301.
      if (frame - it->second.lastFrame > kTextureKeepFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // In window mode the read selects the frame texture as render target and leaves the window
  // selected afterwards, so it belongs outside beginFrame and endFrame.
  std::shared_ptr<Bitmap> readFrame() {
    if (surface != nullptr) return bitmapFromSurface(surface);
    if (target == nullptr) return nullptr;
    auto bitmap = std::make_shared<Bitmap>(width, height);
    SDL_SetRenderTarget(renderer, target);
    const int rc =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bitmap->data(), width * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    return rc == 0 ? bitmap : nullptr;
  }
};

SdlRenderBackend::SdlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderBackend::~SdlRenderBackend() = default;

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::offscreen(int width, int height) {
  auto impl = std::make_unique<Impl>();
  impl->width = std::max(width, 1);
  impl->height = std::max(height, 1);
  impl->surface =
      SDL_CreateRGBSurfaceWithFormat(0, impl->width, impl->height, 32, SDL_PIXELFORMAT_RGBA32);
  if (impl->surface == nullptr) {
    log::error(std::string("cannot create the offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (impl->renderer == nullptr) {
    log::error(std::string("cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::forWindow(void* sdlWindow, bool vsync) {
  auto impl = std::make_unique<Impl>();
  impl->window = static_cast<SDL_Window*>(sdlWindow);
  // SDL reads this hint when a texture is created, so it is set before makeTarget and any upload.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
  if (impl->renderer == nullptr) {
    // Without acceleration a software renderer is tried, still with target textures, which the
    // frame needs; vsync is not requested there.
    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (impl->renderer == nullptr) {
    log::error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GetRendererOutputSize(impl->renderer, &impl->width, &impl->height);
  if (!impl->makeTarget()) return nullptr;
  return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

const char* SdlRenderBackend::name() const {
  return impl_->window != nullptr ? "window" : "offscreen";
}
int SdlRenderBackend::width() const { return impl_->width; }
int SdlRenderBackend::height() const { return impl_->height; }

void SdlRenderBackend::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == impl_->width && height == impl_->height) return;
  impl_->width = width;
  impl_->height = height;
  // A software renderer is tied to its surface, so both are rebuilt, and the cached textures go
  // with the renderer, to be uploaded again on next use. A window keeps its renderer, so the cache
  // stays and only the frame texture is replaced.
  if (impl_->surface != nullptr) {
    for (auto& [id, t] : impl_->textures) SDL_DestroyTexture(t.texture);
    impl_->textures.clear();
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    impl_->renderer =
        impl_->surface != nullptr ? SDL_CreateSoftwareRenderer(impl_->surface) : nullptr;
  } else {
    impl_->makeTarget();
  }
}

void SdlRenderBackend::beginFrame(const Color& clear) {
  ++impl_->frame;
  if (impl_->renderer == nullptr) return;
  if (impl_->target != nullptr) SDL_SetRenderTarget(impl_->renderer, impl_->target);
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(impl_->renderer, channel(clear.r), channel(clear.g), channel(clear.b),
                         channel(clear.a));
  SDL_RenderClear(impl_->renderer);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::drawTriangles(const Bitmap* texture, std::span<const BackendVertex> vertices,
                                     std::span<const uint32_t> indices, const Rect* clip) {
  if (impl_->renderer == nullptr || vertices.empty() || indices.empty()) return;
  Impl::CachedTexture* cached = texture != nullptr ? impl_->textureFor(*texture) : nullptr;
  // A picture that cannot be uploaded skips the batch; going on with a null texture would paint
  // plain coloured triangles.
  if (texture != nullptr && cached == nullptr) return;
  auto& out = impl_->vertices;
  out.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const BackendVertex& v = vertices[i];
    out[i].position = {v.position.x, v.position.y};
    out[i].tex_coord = {v.uv.x, v.uv.y};
    out[i].color = {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)};
  }
  if (cached != nullptr) Impl::chooseBlending(*cached, out);
  SDL_Texture* t = cached != nullptr ? cached->texture : nullptr;
  if (clip != nullptr) {
    const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                     static_cast<int>(std::ceil(clip->width)),
                     static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(impl_->renderer, &r);
  }
  SDL_RenderGeometry(impl_->renderer, t, out.data(), static_cast<int>(out.size()),
                     reinterpret_cast<const int*>(indices.data()),
                     static_cast<int>(indices.size()));
  if (clip != nullptr) SDL_RenderSetClipRect(impl_->renderer, nullptr);
}

void SdlRenderBackend::endFrame() {
  if (impl_->renderer == nullptr) return;
  // Carries out queued drawing, so that the surface holds the whole frame before readPixel looks
  // at its memory. The window then becomes the target again, which present relies on.
  SDL_RenderFlush(impl_->renderer);
  if (impl_->target != nullptr) SDL_SetRenderTarget(impl_->renderer, nullptr);
  impl_->dropUnused();
}

void SdlRenderBackend::present() {
  if (impl_->window == nullptr || impl_->renderer == nullptr || impl_->target == nullptr) return;
  // The output size is asked for anew since it can differ from the frame's: an 800 x 600 frame in
  // a 1000 x 700 output lands at (100, 50), and a 1000 wide frame in an 800 wide output starts at
  // -100, losing 100 pixels on either side.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &ow, &oh);
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
  // The frame keeps its size, centred; the rest of the window is black.
  const SDL_Rect dst{(ow - impl_->width) / 2, (oh - impl_->height) / 2, impl_->width,
                     impl_->height};
  SDL_RenderCopy(impl_->renderer, impl_->target, nullptr, &dst);
  SDL_RenderPresent(impl_->renderer);
}

bool SdlRenderBackend::saveScreenshot(const std::filesystem::path& file) {
  auto frame = impl_->readFrame();
  return frame && frame->savePng(file);
}

// Outside the frame, or when it cannot be read, the result is Color::clear(). Offscreen this reads
// one pixel from memory, but on a window each call copies the whole frame back, which is slow in
// loops.
Color SdlRenderBackend::readPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= impl_->width || y >= impl_->height) return Color::clear();
  if (impl_->surface != nullptr) {
    SDL_Surface* s = impl_->surface;
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  auto frame = impl_->readFrame();
  return frame ? frame->pixel(x, y) : Color::clear();
}

size_t SdlRenderBackend::textureCount() const { return impl_->textures.size(); }

}  // namespace engine
