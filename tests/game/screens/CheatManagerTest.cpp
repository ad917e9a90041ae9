/*
 * Checks typed console commands by what they change in the running game. The fixture builds a
 * world with a listener on the event hub, a farm with its store field, a farmer and a console
 * object; each test then puts text into the input field and calls the command handler directly. A
 * command is a word, a dash and an argument. Its effect is read back from owned items,
 * GameManager, the log and the listener's counters, so no screen or keyboard is involved.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ScreensWorld.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/util/LogCapture.h"
#include "game/core/CheatManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/MobObj.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/TimeManager.h"

namespace {

using pondaro::CheatManager;
using pondaro::GameManager;
using screens_test::ScreensTest;

// Counts the hub's level-up points and text refreshes.
class HubListener : public engine::Component {
 public:
  // Sums the points rather than counting the events, so a test can read the number a command
  // passed on.
  int levelPoints = 0;
  int refreshes = 0;
  template <class V>
  void fields(V&) {}
  void LevelUp(int n) { levelPoints += n; }
  void Refresh() { ++refreshes; }

 protected:
  // Subscribing needs EventManager::main, so the hub has to exist before this component starts.
  void start() override {
    pondaro::EventManager::main->OnLevelUp.add(this, &HubListener::LevelUp);
    pondaro::EventManager::main->onUpdatetxt.add(this, &HubListener::Refresh);
  }
};

class CheatManagerTest : public ScreensTest {
 protected:
  CheatManagerTest() {
    // Has to come before the console is built: a CheatManager added outside a developer run
    // switches its own object off. The setting is static, so the destructor takes it back.
    engine::Application::setDeveloperRun(true);
    content.write("Prefabs/Crate.json", R"({"kind": "Template", "root": {"name": "Crate"}})");
    // The system emits nothing by itself and its particles live 5 seconds, so the count a test
    // reads is just what the command emitted.
    content.write("Particles/CoinSplash.json", R"({"kind": "Template", "root": {"name":
        "CoinSplash", "components": [{"type": "ParticleSystem", "fields": {"settings":
        {"playOnAwake": false, "maxParticles": 1000, "lifetime": [5, 5]}}}]}})");
    Start();
    world().createObject("Effects")->addComponent<pondaro::ParticleManager>();
    listener = world().createObject("Listener")->addComponent<HubListener>();
    // Created inactive so that StoreField is set before the farm wakes; the activation comes last.
    engine::GameObject* farmObject = world().createObject("Farm", nullptr, false);
    auto* farm = farmObject->addComponent<pondaro::FarmManager>();
    field = world().createObject("Field", &farmObject->transform());
    farm->StoreField = field->addComponent<pondaro::StoreObjControl>();
    farmObject->setActive(true);
    engine::GameObject* farmerObject = world().createObject("Farmer");
    farmerObject->transform().setPosition({3, -2, 0});
    farmerObject->addComponent<pondaro::PlayerControl>();
    engine::GameObject* console = world().createObject("Console");
    console->transform().setPosition({1, 2, 0});
    input = console->addComponent<engine::InputField>();
    cheats = console->addComponent<CheatManager>();
    cheats->textEnter = input;
    // One frame lets the new components start, which is when the listener subscribes. Without it
    // the counters would stay at 0.
    tw.step();
    Own("Coins", 100);
  }
  ~CheatManagerTest() override { engine::Application::setDeveloperRun(false); }

  // Replaces the whole text and runs the handler at once, with no frame in between.
  void Enter(const std::string& text) {
    input->setText(text);
    cheats->TextEnter();
  }

  HubListener* listener = nullptr;
  engine::GameObject* field = nullptr;
  engine::InputField* input = nullptr;
  CheatManager* cheats = nullptr;
};

TEST_F(CheatManagerTest, TheCoinsWordAddsItsNumberOrAThousandWithoutSaving) {
  const std::string saved = engine::prefs().getString("UserData");
  auto* splash = pondaro::ParticleManager::main->Effect("CoinSplash");
  Enter("ñG0ldz-250");
  EXPECT_EQ(Owned("Coins"), 350);
  EXPECT_EQ(splash->particleCount(), 250);
  EXPECT_EQ(splash->transform().position(), engine::Vec3(1, 2, 0));
  // "lots" is no number, so the default of 1000 is added: 100 + 250 = 350, then 350 + 1000 = 1350.
  Enter("ñG0ldz-lots");
  EXPECT_EQ(Owned("Coins"), 1350);
  EXPECT_EQ(splash->particleCount(), 250);  // no number: no particles
  EXPECT_EQ(engine::prefs().getString("UserData"), saved);
  EXPECT_EQ(listener->refreshes, 2);
}

TEST_F(CheatManagerTest, WithoutAnArgumentNothingHappensAndNothingIsLogged) {
  engine::LogCapture log;
  Enter("ñG0ldz");
  EXPECT_EQ(Owned("Coins"), 100);
  EXPECT_FALSE(log.contains("Called"));
  EXPECT_EQ(listener->refreshes, 0);
}

TEST_F(CheatManagerTest, EachWordChangesItsPartAndEveryCommandIsLogged) {
  engine::LogCapture log;
  auto* duck = world().createObject("Duck")->addComponent<pondaro::MobObj>();
  duck->maxGrowth = 8;
  duck->maxLife = 5;
  GameManager::main->newMinutes = 30;

  Enter("ñR4nkM0r-5");
  EXPECT_EQ(listener->levelPoints, 5);
  // An argument that is no number counts as 1000 here too: 5 + 1000 = 1005.
  Enter("ñR4nkM0r-x");
  EXPECT_EQ(listener->levelPoints, 1005);

  Enter("ñD3layM1n-7");
  EXPECT_EQ(GameManager::main->newMinutes, 7);

  // The argument is 1, yet growth and life both go to the duck's own maximum, 8 and 5.
  Enter("ñL0v3z-1");
  EXPECT_EQ(duck->growthNow, 8);
  EXPECT_EQ(duck->lifeNow, 5);

  // Moves the stored moment away from the present first, so that equality afterwards proves the
  // command rewrote it.
  pondaro::TimeManager::SetDate("pastTimeStamp", 0, 30);
  Enter("ñCl0k-1");
  EXPECT_EQ(pondaro::TimeManager::StoredMoment("pastTimeStamp"), engine::DateTime::now().ticks());

  Enter("hello-5");
  EXPECT_TRUE(log.contains("hello-5 / Called"));
  EXPECT_TRUE(log.contains("ñCl0k-1 / Called"));
  // Six commands were entered, the unknown "hello-5" among them, so an unknown word refreshes the
  // texts as well.
  EXPECT_EQ(listener->refreshes, 6);
}

TEST_F(CheatManagerTest, TheMakeWordCreatesARegisteredTemplateAtTheFarmer) {
  Enter("ñM4k3s-Crate");
  engine::GameObject* made = GameManager::main->spawn.get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Crate");
  EXPECT_EQ(made->transform().parent(), &field->transform());
  EXPECT_EQ(made->transform().position(), engine::Vec3(3, -2, 0));
  // Cleared so that a null after the next command means nothing was made, not that the old object
  // is still held.
  GameManager::main->spawn.reset();
  engine::LogCapture log;
  Enter("ñM4k3s-Barn");
  EXPECT_EQ(GameManager::main->spawn.get(), nullptr);
  EXPECT_TRUE(log.contains("ñM4k3s-Barn / Called"));
  EXPECT_EQ(listener->refreshes, 2);
}

TEST_F(CheatManagerTest, APlayersRunHasNoConsole) {
  engine::Application::setDeveloperRun(false);
  engine::GameObject* console = world().createObject("PlayerConsole");
  // The handle becomes empty when its object is destroyed, so it can be asked after the frame when
  // the raw pointer no longer may.
  const engine::Ref<engine::GameObject> handle(console);
  console->addComponent<CheatManager>();
  EXPECT_FALSE(console->activeSelf());
  tw.step();
  EXPECT_FALSE(handle);
}

TEST_F(CheatManagerTest, EachCommandEmptiesTheInputAndAnUnknownOneIsAnswered) {
  auto* answer = world().createObject("Answer")->addComponent<engine::Text>();
  cheats->answerTxt = answer;
  engine::LogCapture log;
  Enter("ñG0ldz-5");
  EXPECT_EQ(input->text(), "");
  // Typed into the emptied field, the next command stands alone.
  input->setText(input->text() + "ñG0ldz-7");
  cheats->TextEnter();
  // 100 + 5 + 7 = 112. Had the first command stayed in the field, the second would have been
  // appended to it.
  EXPECT_EQ(Owned("Coins"), 112);
  EXPECT_EQ(answer->text(), "");
  for (const std::string typed : {"hello", "hello-5"}) {
    Enter(typed);
    EXPECT_EQ(answer->text(), "Unknown command: " + typed);
    EXPECT_TRUE(log.contains("Unknown command: " + typed));
    EXPECT_EQ(input->text(), "");
  }
  Enter("ñR4nkM0r-1");
  EXPECT_EQ(answer->text(), "") << "a known command clears the answer";
  EXPECT_FALSE(log.contains("Unknown command: ñ"));
}

}  // namespace
