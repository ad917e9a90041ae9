#pragma once

#include "engine/content/AssetRef.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace ludex {

// Makes the flying coins of the market buttons.
class CoinFactory {
 public:
  static constexpr int SIZE_COIN = 40;
  static constexpr const char* DEFAULT_SPRITE = "Ludex/Images/coin";

  // "Ludex Coin" under parentObject at from + (x, y), size × size, invisible until it fades in.
  static engine::GameObject* New(engine::GameObject* parentObject, engine::Vec3 from, float x,
                                 float y, int size = SIZE_COIN,
                                 const engine::AssetRef<engine::Sprite>& sprite = {});
};

}  // namespace ludex
