/*
 * Converts an SDL surface to RGBA through a temporary copy, then moves the pixels into a bitmap
 * without row padding.
 */
#include "engine/render/SdlBitmap.h"

#include <SDL.h>

#include <cstring>

#include "engine/render/Bitmap.h"

namespace engine {

std::shared_ptr<Bitmap> bitmapFromSurface(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return nullptr;
  auto bitmap = std::make_shared<Bitmap>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
    std::memcpy(bitmap->data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bitmap;
}

}  // namespace engine
