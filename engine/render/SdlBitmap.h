#pragma once

#include <memory>

struct SDL_Surface;

namespace engine {

class Bitmap;

// The pixels of an SDL surface of any format as an RGBA bitmap; null when it cannot convert.
// The surface stays the caller's.
std::shared_ptr<Bitmap> bitmapFromSurface(SDL_Surface* surface);

}  // namespace engine
