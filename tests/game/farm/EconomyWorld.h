#pragma once

#include <string>
#include <vector>

#include "FarmWorld.h"
#include "engine/ui/Text.h"
#include "game/farm/ExchangeObj.h"
#include "game/farm/UpgradableControl.h"

namespace farm_test {

// The small farm with coins to spend, the sounds of the economy, and a record of the level points
// raised on the hub.
class EconomyTest : public FarmTest {
 protected:
  explicit EconomyTest(bool tutorialFinished = true);

  void Start();
  int Coins();
  void SetCoins(int amount);
  // A building with one level per cost and one part whose place and sprite change per level.
  pondaro::UpgradableControl& Building(const std::string& name, const std::vector<int>& costs);
  // A bin at `at` with a trigger area, its own pile and a label.
  template <class BinKind = pondaro::ExchangeObj>
  BinKind& Bin(const std::string& name, engine::Vec2 at, int itemMin, float sellWait,
               int binId = 0) {
    engine::GameObject* go = BinObject(name, at);
    auto* bin = go->addComponent<BinKind>();
    SetUpBin(*bin, itemMin, sellWait, binId);
    return *bin;
  }
  // `count` drops of the item carried on the farmer's pile.
  void Carry(const std::string& item, int count, int value, int id = -1);
  // Walks the farmer's pile into the bin's trigger area and steps the contact.
  void Touch(pondaro::ExchangeObj& bin);
  void LeaveBin();
  int LevelPoints() const { return points_; }
  std::string Label(const pondaro::ExchangeObj& bin) const;

 private:
  engine::GameObject* BinObject(const std::string& name, engine::Vec2 at);
  void SetUpBin(pondaro::ExchangeObj& bin, int itemMin, float sellWait, int binId);
  int points_ = 0;
};

}  // namespace farm_test
