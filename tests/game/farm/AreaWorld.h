#pragma once

#include <memory>
#include <string>

#include "engine/audio/RecordingAudioOutput.h"
#include "engine/math/Vec2.h"
#include "game/core/PlayerControl.h"
#include "game/farm/GateControl.h"
#include "game/farm/UnlockAreaControl.h"
#include "game/support/GameContent.h"

namespace farm_test {

// A farm with two locked areas in a holder of the farm file ("East": 100 coins from level 0,
// holding two plots; "North": 5 coins from level 3), their signs, a screen wipe, and a yard whose
// gate "GateMeadow" leads to the background template "Meadow" and back to "Yard".
class AreaTest : public game_test::GameTest {
 protected:
  AreaTest();
  ~AreaTest() override;

  void Start();
  void RestartFarm();
  pondaro::UnlockAreaControl& Area(const std::string& name);
  std::string Cost(const std::string& area);
  int Coins();
  void SetCoins(int amount);
  // Puts the farmer there at once and lets physics report the contacts.
  void Walk(engine::Vec2 to);
  pondaro::PlayerControl& Farmer();
  int Played(const std::string& sound) const { return audio->playCount(sound); }
  int Plots();

  std::shared_ptr<engine::RecordingAudioOutput> audio;
};

}  // namespace farm_test
