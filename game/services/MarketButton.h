#pragma once

namespace engine {
class GameObject;
}

namespace pondaro {

// The game's call into the rewards SDK's market buttons. This minimal version logs the call
// until the SDK's button lands.
class MarketButton {
 public:
  static void Update(engine::GameObject* from);
};

}  // namespace pondaro
