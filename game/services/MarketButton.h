#pragma once

namespace engine {
class GameObject;
}

namespace pondaro {

// The game's call into the rewards SDK's market buttons: the buttons that count on the game's
// word run their counter toward the balance, coins flying from `from` (or their own source).
class MarketButton {
 public:
  static void Update(engine::GameObject* from);
};

}  // namespace pondaro
