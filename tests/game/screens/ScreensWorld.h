#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/persistence/UserManager.h"
#include "game/support/GameContent.h"

namespace screens_test {

// The managers the selectors read (hub, game manager, clock, wallet, inventory) on a content
// folder with seeds A, B and C, coins, and three tools; the selectors are built by the tests.
class ScreensTest : public game_test::GameTest {
 protected:
  ScreensTest();

  // Loads the managers once; the items are numbered then. Objects made before are gone.
  void Start();
  pondaro::ItemObj& Item(const std::string& name);
  pondaro::ToolClass& Tool(const std::string& name);
  int Owned(const std::string& item);
  void Own(const std::string& item, int amount);
  // A popup of that name, registered once it is first active.
  engine::GameObject* Popup(const std::string& name);
  engine::Image* NewImage(const std::string& name);
  engine::Text* NewLabel(const std::string& name);

 private:
  bool started_ = false;
};

}  // namespace screens_test
