#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/farm/DecoClass.h"
#include "game/persistence/StoreDataClass.h"
#include "game/support/GameContent.h"

namespace placeables_test {

// A small farm on a one-unit grid: the managers, a wallet with coins, a farmer with its hint
// hand, the decoration canvas, the farm file with one holder "Yard" where new objects go, and
// templates of a bench (a solid box), a flower (no collider) and a fence post with its line.
class PlaceablesTest : public game_test::GameTest {
 protected:
  PlaceablesTest();

  // Loads the farm scene and lets it start.
  void Start();
  // A placed copy of a template in the yard.
  engine::GameObject* Place(const std::string& prefab, float x, float y);
  template <class T>
  T& Placed(const std::string& prefab, float x, float y) {
    return *Place(prefab, x, y)->getComponent<T>();
  }
  int Coins();
  void SetCoins(int amount);
  // The objects in the yard, in order.
  std::vector<engine::GameObject*> Yard();
  // The records of the farm file's only document, as the file holds them now.
  std::vector<pondaro::StoreDataClass> SavedYard();
  // A kill: the world goes without quitting (nothing more is written), then a new run starts.
  void Kill();
  void Save();
  engine::GameObject& Farmer();
};

}  // namespace placeables_test
