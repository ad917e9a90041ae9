/*
 * Builds one square coin under a parent and switches it on only as the last step, when its alpha,
 * image, size and position are set.
 */
#include "sdk/screens/CoinFactory.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/screens/Transitionable.h"

namespace ludex {

engine::GameObject* CoinFactory::New(engine::GameObject* parentObject, engine::Vec3 from, float x,
                                     float y, int size,
                                     const engine::AssetRef<engine::Sprite>& sprite) {
  engine::World& world = parentObject->world();
  engine::GameObject* coin = world.createObject("Ludex Coin", &parentObject->transform(), false);
  coin->addComponent<Transitionable>()->startAlpha = 0;
  auto* image = coin->addComponent<engine::Image>();
  // An empty reference means the caller named no sprite, so the default coin is used.
  image->sprite = sprite.empty() ? engine::AssetRef<engine::Sprite>(DEFAULT_SPRITE) : sprite;
  image->raycastTarget = false;
  auto* rect = coin->addComponent<engine::RectTransform>();
  rect->setSize({static_cast<float>(size), static_cast<float>(size)});
  rect->sizeDelta = {static_cast<float>(size), static_cast<float>(size)};
  // The offsets add to x and y while z becomes 0: from (10, 20, 7) with x 5 and y -5 gives (15,
  // 15, 0).
  coin->transform().setPosition({from.x + x, from.y + y, 0});
  coin->setActive(true);
  return coin;
}

}  // namespace ludex
