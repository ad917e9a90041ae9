#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/Prefs.h"
#include "support/TempFolder.h"

namespace e2e {

std::string ReadFile(const std::filesystem::path& p);
// How often `part` occurs in `text`.
int Count(const std::string& text, const std::string& part);
// The amount that a user data record holds of an item, or -1.
int OwnedIn(const std::string& userData, const std::string& item);

// Runs of the game program on one data folder, each playing a script headless with seed 1. The
// player has finished the tutorial, unless a test starts as a new player.
class GameRun : public ::testing::Test {
 protected:
  GameRun() { Prefs()->setInt("TutorialFinished", 1); }
  // Empties the data folder, as on a first start: the tutorial begins.
  void NewPlayer();

  // Returns the program's exit code; `flags` go before the script.
  int Play(const std::string& script, const std::string& flags = "");
  std::string Log() const { return ReadFile(dir.path() / "pondaro.log"); }
  std::string Farm() const { return ReadFile(dir.path() / "FarmData"); }
  std::string Inventory() const { return ReadFile(dir.path() / "inventory.inv"); }
  // A copy of the shipped content in the data folder whose farm leaves every tool choice to the
  // player (the automatic tool picker is off); returns the flag that plays it.
  std::string HandPickedContent() const;
  // Turns the automatic tool picker off in the farm scene of a content copy.
  static void PickToolsByHand(const std::filesystem::path& assets);
  std::unique_ptr<engine::Prefs> Prefs() const {
    return engine::Prefs::open(dir.path() / "prefs.db");
  }
  std::string User() const { return Prefs()->getString("UserData", ""); }
  // A farm whose tutorial is done and whose rating prompt was answered, with a wallet of `coins`.
  void AfterTheTutorial(int coins) const;

  testing_support::TempFolder dir;
};

}  // namespace e2e
